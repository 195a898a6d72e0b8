/*
 * Shows the directory history in a list dialog and returns the path of the chosen entry.
 */
#include "shell/DirectoryHistoryWindow.h"

#include "shell/HistoryListDialog.h"
#include "shell/History.h"

Westring DirectoryHistoryWindow::run(History& history) {
    History::Store& directories = history.directories();
    if (directories.count() == 0) return Westring();
    HistoryListDialog list(directories, L" Directory History ", {21, 6, 5, false, 0});
    // Keys other than Esc, and Enter without a valid row, return to the dialog.
    for (;;) {
        int key = list.run();
        if (key == 27) return Westring();
        int index = list.selected();
        if (key == 13 && index >= 0 && index < directories.count()) return *directories.peek(index);
    }
}
