#include "panels/EntrySort.h"

#include "foundation/CaseTable.h"

#include <algorithm>
#include <cwchar>
#include <vector>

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

namespace {

inline int foldedCompare(const wchar_t* a, const wchar_t* b, const uint16_t* table) {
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

// Name order for large lists: each entry gets a key of its first sixteen
// folded characters (one byte each; a weight of 0xFF or more gives 0xFF and
// ends the key), so most comparisons look at a small array instead of
// chasing entry pointers. A key never orders two names against foldedCompare;
// equal keys fall back to the full comparison, so the order is exactly that
// of compare().
struct NameKey {
    uint64_t high;
    uint64_t low;
    entry* item;
    char sortClass;
};

NameKey keyOf(entry* e, const uint16_t* table) {
    uint64_t parts[2] = {0, 0};
    const wchar_t* name = e->name();
    for (int i = 0; i < 16 && *name; ++i, ++name) {
        uint32_t w = weight(*name, table);
        parts[i / 8] |= uint64_t(w < 0xFF ? w : 0xFF) << (56 - 8 * (i % 8));
        // Weights from 0xFF up share one byte, so what follows such a
        // character must not decide: the key ends there.
        if (w >= 0xFF) break;
    }
    return {parts[0], parts[1], e, e->sortClass};
}

void sortByName(entry** entries, int count, bool reversed) {
    const uint16_t* table = CaseTable::table();
    std::vector<NameKey> keys;
    keys.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        keys.push_back(keyOf(entries[i], table));
    std::sort(keys.begin(), keys.end(), [table, reversed](const NameKey& a, const NameKey& b) {
        if (a.sortClass != b.sortClass) return a.sortClass < b.sortClass;
        int r = 0;
        if (a.high != b.high)
            r = a.high < b.high ? -1 : 1;
        else if (a.low != b.low)
            r = a.low < b.low ? -1 : 1;
        else {
            r = foldedCompare(a.item->name(), b.item->name(), table);
            if (r == 0) r = std::wcscmp(a.item->name(), b.item->name());
        }
        return reversed ? r > 0 : r < 0;
    });
    for (int i = 0; i < count; ++i)
        entries[i] = keys[size_t(i)].item;
}
} // namespace

int EntrySort::compareNames(const wchar_t* a, const wchar_t* b) {
    return foldedCompare(a, b, CaseTable::table());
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
    if (order % kSortReversed == kSortName) {
        sortByName(entries, count, order >= kSortReversed);
        return;
    }
    std::sort(entries, entries + count,
              [order](const entry* a, const entry* b) { return compare(*a, *b, order) < 0; });
}
