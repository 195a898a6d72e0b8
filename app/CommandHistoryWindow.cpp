/*
 * Runs the history list dialog over the stored commands and turns its keys into a result: a
 * command to run together with the key that runs it, a command to edit, or nothing. Del removes
 * the selected command after confirmation and tells the list that its store changed. The F7 keys
 * search case-insensitively for text kept in a file-level string across calls, so Shift-F7 and
 * Alt-F7 repeat the last F7 search.
 */
#include "app/CommandHistoryWindow.h"

#include "shell/HistoryListDialog.h"
#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "shell/Help.h"
#include "shell/History.h"

namespace {

// Remembered between searches for the run of the program.
Westring s_searchText;

} // namespace

// Steps from `from` by `direction` until the index leaves the store; a start outside the store
// finds nothing.
int CommandHistoryWindow::search(History& history, const Westring& text, int from, int direction) {
    History::Store& commands = history.commands();
    for (int i = from; i >= 0 && i < commands.count(); i += direction)
        if (commands.peek(i)->findNoCase(text) >= 0) return i;
    return -1;
}

bool CommandHistoryWindow::askSearchText() {
    Dialog box(-1, -2, 60, 4, colours[ccMessages]);
    box.write8(1, 0, "Search:");
    box.addStringField(1, 1, 1, &s_searchText, 55, 255, 13);
    // True only when the dialog ended with 13, the Enter code, and the search text is not empty.
    return box.run() == 13 && !s_searchText.empty();
}

// Shift-Enter arrives as Enter with Shift held; it runs the command as
// Alt-Enter does.
uint32_t CommandHistoryWindow::runKeyOf(uint32_t key) {
    // Ctrl-Enter maps to 0, which run reports as kEdit.
    if (key == kbCtrlEnter) return 0;
    if (key == kbEnter && (currentModifierState & modShift)) return kbAltEnter;
    return key;
}

int CommandHistoryWindow::run(History& history, Westring& command, uint32_t& runKey) {
    History::Store& commands = history.commands();
    if (commands.count() == 0) return kNothing;
    HistoryListDialog list(commands, L" History ", {10, 6, 6, true, 2});
    for (;;) {
        int key = list.run();
        int index = list.selected();
        switch (static_cast<uint32_t>(key)) {
        case 27:
            return kNothing;
        case kbEnter:
        case kbAltEnter:
        case kbCtrlEnter:
            // A selection outside the store closes the window with nothing chosen.
            if (index < 0 || index >= commands.count()) return kNothing;
            command = *commands.peek(index);
            runKey = runKeyOf(static_cast<uint32_t>(key));
            return runKey ? kRun : kEdit;
        case kbDel:
            removeSelected(history, index);
            // The window closes once the last command has been removed.
            if (commands.count() == 0) return kNothing;
            list.storeChanged();
            break;
        case kbF1:
            Help::showHelp(kHelpTopic);
            break;
        case kbF7:
        case kbShiftF7:
        case kbAltF7: {
            if (key == static_cast<int>(kbF7) && !askSearchText()) break;
            // Shift-F7 and Alt-F7 do nothing until an F7 search has set the text.
            if (s_searchText.empty()) break;
            // F7 searches towards older commands starting from the selection, Shift-F7 starts from
            // the command before it, and Alt-F7 starts from the one after it and goes towards
            // newer commands. For example, with the selection at 5, Shift-F7 starts at 4 going
            // down and Alt-F7 starts at 6 going up.
            int from = key == static_cast<int>(kbF7)        ? index
                       : key == static_cast<int>(kbShiftF7) ? index - 1
                                                            : index + 1;
            int found =
                search(history, s_searchText, from, key == static_cast<int>(kbAltF7) ? 1 : -1);
            if (found < 0)
                messageBox(L"String not found", nullptr, mbMessage);
            else
                list.select(found);
            break;
        }
        default:
            break;
        }
    }
}

void CommandHistoryWindow::removeSelected(History& history, int index) {
    History::Store& commands = history.commands();
    if (index < 0 || index >= commands.count()) return;
    if (messageBox(L"Remove command from history?", nullptr, mbOkCancel | mbMessage) != mbYes)
        return;
    Westring text = *commands.peek(index);
    // The command text is copied out of the store before removeCommand changes it.
    history.removeCommand(text);
}
