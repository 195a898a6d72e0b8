/*
 * Shows the directory history store in a list box and returns the chosen path. The list is at
 * least 21 columns wide, fitted to the longest entry but never wider than the console less 6
 * columns, and at most the console height less 5 rows. It starts on the last entry.
 */
#include "fileops/DirectoryHistoryList.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "shell/History.h"

#include <algorithm>

Westring DirectoryHistoryList::choose() {
    const History::Store& store = History::current().directories();
    const int count = store.count();
    if (count == 0) return Westring();
    CConsole* console = CConsole::current();
    int longest = 21;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, store.peek(i)->length());
    const int width = std::min(longest, console->columns() - 6);
    const int height = std::min(count, console->rows() - 5);
    Dialog dialog(-1, -2, width + 2, height + 2, colours[ccMenu]);
    dialog.writeCentred(-1, Westring(L" Directory History "));
    int selected = count - 1;
    dialog.addListBoxWestring(0, 0, 1, width, height, &store, &selected, 13);
    // Any exit other than Enter, or a selection outside the list, gives an empty string.
    if (dialog.run() != 13 || selected < 0 || selected >= count) return Westring();
    return *store.peek(selected);
}
