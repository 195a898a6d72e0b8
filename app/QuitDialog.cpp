/*
 * Shows a centred Yes/No exit question and returns true when the dialog's answer is 'y', 'Y' or
 * 13, the Enter code.
 */
#include "app/QuitDialog.h"

#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"

bool QuitDialog::confirm() {
    static const Westring text(L"Are you sure you want to exit Varnel ?");
    Dialog box(-1, -3, text.length() + 6, 5, colours[ccMessages]);
    box.writeCentred(0, text);
    static const Dialog::Button buttons[] = {{'y', "_Yes"}, {'n', "_No"}, {0, nullptr}};
    box.addButtons(-1, 2, 1, buttons);
    box.setHotKeys("yn", 2);
    box.addExitKey('Y');
    box.addExitKey('N');
    int answer = box.run();
    return answer == 'y' || answer == 'Y' || answer == 13;
}
