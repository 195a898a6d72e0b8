/*
 * Holds a panel's realloc-grown array of owned entry pointers and the cursor arithmetic over it.
 * freeEntries deletes the entries, while releaseEntries only forgets them and leaves them to the
 * caller. The destructor frees both the entries and the array.
 */
#include "panels/TPanel.h"

#include "console/Win.h"

#include <cstdlib>
#include <cwchar>
#include <new>

TPanel::TPanel(int side) : side(side) {}

TPanel::~TPanel() {
    freeEntries();
    std::free(entries);
}

entry* TPanel::current() const {
    int index = currentIndex();
    // Yields null whenever count is 0 or the cursor lies past the last entry.
    return index >= 0 && index < count ? entries[index] : nullptr;
}

void TPanel::ensureCapacity() {
    // Capacity doubles from 4096 to 8192 and so on; realloc keeps the stored pointers.
    int grown = capacity ? capacity * 2 : kInitialCapacity;
    auto* bigger = static_cast<entry**>(std::realloc(entries, sizeof(entry*) * size_t(grown)));
    // When realloc fails, the old array is untouched and still belongs to the panel.
    if (!bigger) throw std::bad_alloc();
    entries = bigger;
    capacity = grown;
}

void TPanel::append(entry* e) {
    if (count == capacity) ensureCapacity();
    entries[count++] = e;
}

void TPanel::freeEntries() {
    for (int i = 0; i < count; ++i)
        delete entries[i];
    count = 0;
}

void TPanel::releaseEntries() {
    // The pointers stay in the array but are no longer counted; whoever holds them must free them.
    count = 0;
}

int TPanel::indexOf(const wchar_t* name) const {
    for (int i = 0; i < count; ++i)
        if (std::wcscmp(entries[i]->name(), name) == 0) return i;
    return -1;
}

void TPanel::placeCursor(int index, int pageSize) {
    if (count <= 0) {
        top = cursorRow = 0;
        return;
    }
    if (pageSize < 1) pageSize = 1;
    if (index < 0) index = 0;
    if (index >= count) index = count - 1;
    if (index < top || index >= top + pageSize) {
        // The target is centered, then clamped so the last page stays full. Index 50, page 20 and
        // count 60 give top 40, which the clamp keeps at 40, so cursorRow is 10.
        top = index - pageSize / 2;
        if (top > count - pageSize) top = count - pageSize;
        if (top < 0) top = 0;
    }
    cursorRow = index - top;
}

void TPanel::recountTags() {
    taggedCount = 0;
    taggedSize = 0;
    for (int i = 0; i < count; ++i) {
        if (!entries[i]->tagged) continue;
        ++taggedCount;
        taggedSize += entries[i]->size;
    }
}
