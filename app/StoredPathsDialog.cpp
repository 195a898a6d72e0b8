/*
 * Lists the stored-path slots in a list box, one row per slot. It loops on the dialog until a slot
 * holding a path is chosen, or Esc gives an empty string. Ins and Del rewrite the selected slot in
 * the settings, rebuild every row and redraw the list.
 */
#include "app/StoredPathsDialog.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"
#include "dialogs/ListBoxBase.h"
#include "dialogs/ShortenPath.h"
#include "foundation/TObjectStore.h"
#include "shell/Settings.h"

#include <algorithm>

Westring StoredPathsDialog::rowText(int slot, int width) {
    // A row reads "slot - path", or "slot - Empty". The path is shortened to `width` − 6 so it
    // fits after the prefix.
    Westring text = Westring::fromLatin1(std::to_string(slot).c_str()) + L" - ";
    const Westring& path = settings().StoredPaths[slot];
    if (path.empty()) return text + L"Empty";
    Westring shown = path;
    shortenPath(shown, width - 6);
    return text + shown;
}

int StoredPathsDialog::listWidth(int columns) {
    int longest = 16;
    for (const Westring& path : settings().StoredPaths)
        longest = std::max(longest, path.length());
    // The longest path, at least 16, is rounded up to even, plus 6, then capped at 76 and at
    // `columns` − 4. For example, 21 gives 22 + 6 = 28.
    int width = (longest + 1) / 2 * 2 + 6;
    return std::min({width, 76, columns - 4});
}

namespace {

void fillRows(TObjectStore<Westring>& rows, int width) {
    rows.clear();
    for (int slot = 0; slot < Settings::kStoredPathCount; ++slot)
        rows.append(new Westring(StoredPathsDialog::rowText(slot, width)));
}

} // namespace

Westring StoredPathsDialog::run(const Westring& activePath) {
    int width = listWidth(CConsole::current()->columns());
    TObjectStore<Westring> rows;
    fillRows(rows, width);
    int selected = 0;
    Dialog box(-1, -2, width + 2, 12, colours[ccMenu]);
    box.writeCentred(-1, Westring(L" Stored Paths "));
    int list =
        box.addListBoxWestring(0, 0, 1, width, Settings::kStoredPathCount, &rows, &selected, -1);
    for (;;) {
        int key = box.run();
        // A digit picks its slot, 13 picks the selected row and any other key gives −1.
        int slot = key >= '0' && key <= '9' ? key - '0' : key == 13 ? selected : -1;
        if (key == 27) return Westring();
        // Choosing an empty slot falls through, and the dialog keeps running.
        if (slot >= 0 && !settings().StoredPaths[slot].empty()) return settings().StoredPaths[slot];
        if (key != static_cast<int>(kbIns) && key != static_cast<int>(kbDel)) continue;
        settings().StoredPaths[selected] = key == static_cast<int>(kbIns) ? activePath : Westring();
        fillRows(rows, width);
        // Invalidating makes the list take the rebuilt rows before it is redrawn.
        static_cast<ListBoxBase*>(box.element(list))->invalidate();
        box.draw(list);
    }
}
