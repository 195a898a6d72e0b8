#include "panels/EntrySort.h"

#include "foundation/CaseTable.h"

#include <algorithm>
#include <cwchar>

namespace {

// Folded sort weight of one character: "_" before everything else. The
// table is passed in so that a comparison looks it up once, not per character.
inline uint32_t weight(wchar_t c, const uint16_t* table) {
    if (c == L'_') return 1;
    uint32_t code = uint32_t(c);
    return code < CaseTable::kFoldLimit ? table[code] : code;
}

int compareKeys(const entry& a, const entry& b, int key) {
    switch (key) {
    case kSortExtension: {
        int r = EntrySort::compareNames(EntrySort::extensionOf(a.name()),
                                        EntrySort::extensionOf(b.name()));
        return r ? r : EntrySort::compareNames(a.name(), b.name());
    }
    case kSortTime:
        if (a.date != b.date) return a.date > b.date ? -1 : 1;
        if (a.time != b.time) return a.time > b.time ? -1 : 1;
        return EntrySort::compareNames(a.name(), b.name());
    case kSortSize:
        if (a.size != b.size) return a.size > b.size ? -1 : 1;
        return EntrySort::compareNames(a.name(), b.name());
    default:
        return EntrySort::compareNames(a.name(), b.name());
    }
}

} // namespace

const wchar_t* EntrySort::extensionOf(const wchar_t* name) {
    const wchar_t* dot = std::wcsrchr(name, L'.');
    return dot ? dot + 1 : name + std::wcslen(name);
}

int EntrySort::compareNames(const wchar_t* a, const wchar_t* b) {
    const uint16_t* table = CaseTable::table();
    for (;; ++a, ++b) {
        if (*a == *b) {
            if (!*a) return 0;
            continue;
        }
        uint32_t x = *a ? weight(*a, table) : 0;
        uint32_t y = *b ? weight(*b, table) : 0;
        if (x != y) return x < y ? -1 : 1;
        if (!*a) return 0;
    }
}

int EntrySort::compare(const entry& a, const entry& b, int order) {
    if (a.sortClass != b.sortClass) return a.sortClass < b.sortClass ? -1 : 1;
    int key = order % kSortReversed;
    int r = compareKeys(a, b, key);
    if (r == 0) r = std::wcscmp(a.name(), b.name()); // a fixed order for names equal but for case
    return order >= kSortReversed ? -r : r;
}

void EntrySort::sort(entry** entries, int count, int order) {
    if (order % kSortReversed == kSortUnsorted || count < 2) return;
    std::sort(entries, entries + count,
              [order](const entry* a, const entry* b) { return compare(*a, *b, order) < 0; });
}
