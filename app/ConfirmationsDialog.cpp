/*
 * Shows one check box per confirmation bit and, on OK, writes the choices back into the
 * Confirmations setting while keeping its bits above the five used here.
 */
#include "app/ConfirmationsDialog.h"

#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"
#include "shell/Help.h"
#include "shell/Settings.h"

#include <cstdint>

bool ConfirmationsDialog::asks(int bit) {
    // A set bit means "do not ask", so asks(kQuit) is true while bit 3 is clear.
    return !(settings().Confirmations & (1 << bit));
}

int ConfirmationsDialog::run() {
    static const char* const labels[kCount] = {"Delete File/Empty Directory", "Delete Tagged Files",
                                               "Delete Non-empty Directory", "Quit Varnel",
                                               "\"YES\" prompt for Non-Empty Directory"};
    // The boxes edit this copy, so a cancel leaves the setting untouched.
    uint8_t ask[kCount];
    for (int bit = 0; bit < kCount; ++bit)
        ask[bit] = asks(bit) ? 1 : 0;
    Dialog box(-1, -2, 46, 11, colours[ccMessages]);
    box.writeCentred(-1, Westring(L" Confirmations "));
    for (int bit = 0; bit < kCount; ++bit)
        box.addCheckBox(2, bit + 1, bit == 0 ? 1 : 0, &ask[bit], labels[bit], true);
    static const Dialog::Button buttons[] = {
        {13, "_OK"}, {27, "Cancel"}, {kbF1, "Help"}, {0, nullptr}};
    box.addButtons(-1, 7, 2, buttons);
    int result;
    // Help leaves the dialog open.
    while ((result = box.run()) == static_cast<int>(kbF1)) {
        box.setResult(0);
        Help::showHelp(kHelpTopic);
    }
    // Any result but OK, including Cancel and Esc, returns 27 without writing.
    if (result != 13) return 27;
    // With kCount 5 the mask keeps everything above 0x1F. For example 0x25 keeps 0x20, and then
    // each unticked box sets its bit.
    int value = settings().Confirmations & ~((1 << kCount) - 1);
    for (int bit = 0; bit < kCount; ++bit)
        if (!ask[bit]) value |= 1 << bit;
    settings().Confirmations = value;
    return 13;
}
