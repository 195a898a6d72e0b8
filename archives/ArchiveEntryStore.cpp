/*
 * Sorts a listing's entries and finds them by binary search. sort must run before lowerBound or
 * find, since both rely on the order that before defines. compareDirectories ranks "/" as 1, just
 * above the terminator's 0, so a directory's whole subtree stays contiguous.
 */
#include "archives/ArchiveEntryStore.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

inline uint32_t rank(wchar_t c) {
    // "/" just above the terminator, everything else keeps its order.
    if (c == L'/') return 1;
    uint32_t value = uint32_t(c);
    // Characters below "/" move up one so they stay in order above rank 1. For example, "-" (0x2D)
    // ranks 0x2E, which puts "a/b" before "a-b".
    return value < 0x2F ? value + 1 : value;
}

} // namespace

int ArchiveEntryStore::compareDirectories(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        // The terminator ranks 0, so a prefix sorts first: "a" comes before "a/b".
        uint32_t x = *a ? rank(*a) : 0;
        uint32_t y = *b ? rank(*b) : 0;
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

bool ArchiveEntryStore::before(const ArchiveEntry* a, const ArchiveEntry* b) {
    // Entries of one directory usually share one pooled string, so the text compare is skipped
    // when the pointers match.
    if (a->directory != b->directory) {
        int order = compareDirectories(a->directory, b->directory);
        if (order != 0) return order < 0;
    }
    return std::wcscmp(a->name, b->name) < 0;
}

void ArchiveEntryStore::sort() {
    std::vector<ArchiveEntry*> items;
    items.reserve(size_t(count()));
    for (int32_t i = 0; i < count(); ++i)
        items.push_back(peek(i));
    // Stable, so members stored twice keep the archive's order.
    std::stable_sort(items.begin(), items.end(), before);
    // The store does not own the entries, so it is emptied and refilled with the same pointers in
    // sorted order.
    forgetAll();
    for (ArchiveEntry* e : items)
        append(e);
}

int32_t ArchiveEntryStore::lowerBound(const wchar_t* directory) const {
    int32_t low = 0, high = count();
    while (low < high) {
        int32_t middle = low + (high - low) / 2;
        if (compareDirectories(peek(middle)->directory, directory) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int32_t ArchiveEntryStore::find(const wchar_t* directory, const wchar_t* name) const {
    // The search starts at the directory's first entry, then narrows on the name.
    int32_t low = lowerBound(directory), high = count();
    while (low < high) {
        int32_t middle = low + (high - low) / 2;
        const ArchiveEntry* e = peek(middle);
        int order = compareDirectories(e->directory, directory);
        if (order == 0) order = std::wcscmp(e->name, name);
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // A miss returns -1. When a name appears twice, the stable sort makes this the copy that comes
    // first in the archive.
    if (low >= count()) return -1;
    const ArchiveEntry* e = peek(low);
    return compareDirectories(e->directory, directory) == 0 && std::wcscmp(e->name, name) == 0 ? low
                                                                                               : -1;
}
