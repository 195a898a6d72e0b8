/*
 * Runs the select-group and edit-filter dialogs. Each keeps reopening until it gets a valid filter
 * expression or a cancel. Select-group keeps its text in a static between uses, and Alt-D toggles
 * whether directories are included. Edit-filter stores a valid expression in the panel and in the
 * setting for the panel's side, then re-reads the panel.
 */
#include "panels/PanelDialogs.h"

#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "panels/PanelReader.h"
#include "panels/PanelTagging.h"
#include "panels/TPanel.h"
#include "shell/FilterExpression.h"
#include "shell/Settings.h"

#include <cstdio>

namespace {

constexpr int kNoHistory = 13;

Westring groupTitle(int sign, bool directories) {
    // The %-12s pads an empty suffix to the 12 characters of "/directories". Both titles then have
    // the same width, so the title does not shift when Alt-D toggles it.
    char title[64];
    std::snprintf(title, sizeof title, "%s the files%-12s", sign > 0 ? "Select" : "Unselect",
                  directories ? "/directories" : "");
    return Westring::fromLatin1(title);
}

// One run of the group dialog; the text is edited in place.
int runGroupDialog(int sign, bool directories, Westring& text) {
    uint8_t attribute = colours[ccMessages];
    Dialog dialog(-1, -2, 34, 10, attribute);
    dialog.writeCentred(-1, Westring(L" ") + groupTitle(sign, directories) + L" ", attribute);
    dialog.writeCentred(dialog.insideHeight(), Westring(L" Alt-D=Dirs "), attribute);
    dialog.addStringField(1, 2, 1, &text, 30, -1, kNoHistory);
    dialog.addOkCancel(-1, -1, 1);
    // Alt-D ends the dialog with its own key code so the caller can toggle directories and reopen
    // it.
    dialog.addExitKey(kbAlt('D'));
    int result = dialog.run();
    // Edited text is committed to the field's string only when the dialog ends with OK (13). A
    // cancel or Alt-D leaves the text as it was.
    if (result == 13) dialog.commitAll();
    return result;
}

} // namespace

int PanelDialogs::selectGroup(TPanel& panel, int sign) {
    // Static, so the expression carries over between uses and between select and unselect. It
    // starts as "*".
    static Westring remembered(L"*");
    bool directories = false;
    for (;;) {
        Westring text = remembered;
        int result = runGroupDialog(sign, directories, text);
        // The text typed so far is kept, so it survives reopening the dialog with the directories
        // choice toggled.
        if (result == int(kbAlt('D'))) {
            remembered = text;
            directories = !directories;
            continue;
        }
        if (result != 13) return 27;
        remembered = text;
        // The invalid text is kept in remembered, so the dialog reopens with it ready for
        // correction.
        if (!FilterExpression::isValid(text)) {
            messageBox(L"Syntax error in search expression");
            continue;
        }
        PanelTagging::selectGroup(panel, sign, text,
                                  directories ? WithDirectories::Yes : WithDirectories::No);
        return 13;
    }
}

int PanelDialogs::editFilter(TPanel& panel) {
    Westring text = panel.filter;
    uint8_t attribute = colours[ccMessages];
    for (;;) {
        Dialog dialog(-1, -2, 44, 7, attribute);
        Westring title =
            Westring(panel.side == 0 ? L" Filter for left panel " : L" Filter for right panel ");
        dialog.writeCentred(-1, title, attribute);
        dialog.addStringField(1, 1, 1, &text, 40, 255, kNoHistory);
        dialog.addOkCancel(-1, -1, 1);
        int result = dialog.run();
        if (result != 13) return 27;
        dialog.commitAll();
        // An empty filter skips the validity check and clears the panel's filter.
        if (!text.empty() && !FilterExpression::isValid(text)) {
            messageBox(L"Syntax error in expression");
            continue;
        }
        panel.filter = text;
        (panel.side == 0 ? settings().LeftFilter : settings().RightFilter) = text;
        PanelReader::read(panel);
        return 13;
    }
}
