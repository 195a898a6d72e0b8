/*
 * Sorts a panel's entries and changes its sort order, keeping the cursor on the entry it stood on.
 * setKey and reverse both store the new order in the left or right sort setting first and then
 * sort; the unsorted order can only come back by re-reading the directory.
 */
#include "panels/PanelSorting.h"

#include "panels/EntrySort.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

void PanelSorting::sort(TPanel& panel) {
    // The pointer is taken before sorting because sorting permutes the array; afterwards the same
    // pointer finds the entry at its new index.
    entry* atCursor = panel.current();
    EntrySort::sort(panel.entries, panel.count, panel.sortOrder);
    panel.redraw = true;
    if (!atCursor) return;
    for (int i = 0; i < panel.count; ++i) {
        if (panel.entries[i] != atCursor) continue;
        int page = PanelGeometry::pageSize(panel.style);
        // If the entry is still on the visible page, only the cursor row moves; otherwise
        // placeCursor scrolls to it.
        if (i >= panel.top && i < panel.top + page)
            panel.cursorRow = i - panel.top;
        else
            panel.placeCursor(i, page);
        return;
    }
}

void PanelSorting::storeSetting(const TPanel& panel) {
    (panel.side == 0 ? settings().LeftSort : settings().RightSort) = panel.sortOrder;
}

void PanelSorting::setKey(TPanel& panel, int key) {
    if (key < kSortName || key > kSortUnsorted) return;
    panel.sortOrder = key;
    storeSetting(panel);
    if (key == kSortUnsorted) {
        PanelReader::read(panel);
        return;
    }
    sort(panel);
}

void PanelSorting::reverse(TPanel& panel) {
    // Adding or taking away kSortReversed maps an order to its reversed form and back, so
    // reversing twice restores the original order.
    panel.sortOrder = panel.sortOrder >= kSortReversed ? panel.sortOrder - kSortReversed
                                                       : panel.sortOrder + kSortReversed;
    storeSetting(panel);
    sort(panel);
}
