/*
 * Builds the change-case dialog: radio groups for the name and extension modes and three check
 * boxes, all bound to the caller's Choices, followed by OK and Cancel. Each control added before
 * OK then gets a plain letter as its hot key.
 */
#include "fileops/CFileCaseDialog.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/ShortenPath.h"

#include <algorithm>

namespace {

constexpr int kWidth = 36;
constexpr int kHeight = 17;

} // namespace

int CFileCaseDialog::topFor(int height) {
    return std::max(0, (CConsole::current()->rows() - height) / 2 - 4);
}

CFileCaseDialog::CFileCaseDialog(const Westring& subject, Choices& choices)
    : Dialog(-1, topFor(kHeight), kWidth, topFor(kHeight) + kHeight - 1, colours[ccMessages]) {
    writeCentred(0, Westring(L"Change case of"));
    Westring shown = subject;
    // The subject is cut to 26 columns so it fits the 36-wide box.
    shortenPath(shown, 26);
    writeCentred(1, shown);
    addStaticText(2, 3, "Name");
    static const char* names[] = {"_Lower", "_Upper", "_Mixed", "_None"};
    for (int i = 0; i < 4; ++i)
        addRadioButton(2, 5 + i, i == 0 ? 1 : 0, &choices.nameMode, i, names[i]);
    addStaticText(15, 3, "Extension");
    static const char* extensions[] = {"Lo_wer", "U_pper", "M_ixed", "Non_e"};
    for (int i = 0; i < 4; ++i)
        addRadioButton(15, 5 + i, i == 0 ? 1 : 0, &choices.extensionMode, i, extensions[i]);
    addCheckBox(2, 10, 1, &choices.recurse, "_Recurse into directories", true);
    addCheckBox(2, 11, 0, &choices.directories, "Change _directories", true);
    addCheckBox(2, 12, 0, &choices.files, "Change _files", true);
    const int ok = addOkCancel(-1, 14, 1);
    // No control here takes text, so the hot keys work without Alt too.
    static const char keys[] = "lumnwpierdf";
    int next = 0;
    // Static texts are skipped, so the letters go in order of addition: l u m n to the name modes,
    // w p i e to the extension modes, r d f to the check boxes. That is 11 letters for 11
    // controls.
    for (int i = 0; i < ok && keys[next]; ++i)
        if (element(i)->typeId() != DialogElement::kStaticText)
            element(i)->setKey(uint32_t(keys[next++]));
    element(ok)->setKey('o');
    // Element 0 is the "Name" text, so the name buttons are elements 1 to 4. Focus lands on the
    // checked one; nameMode 2 focuses element 3.
    setFocus(1 + choices.nameMode);
}
