#pragma once

#include "panels/Entry.h"

// Sort orders of a panel: 0 name, 1 extension, 2 time, 3 size, 4 unsorted,
// 5..9 the same with the key comparison reversed.
enum : int {
    kSortName = 0,
    kSortExtension = 1,
    kSortTime = 2,
    kSortSize = 3,
    kSortUnsorted = 4,
    kSortReversed = 5,
};

// Orders entries by sort class first (".." < directories < hidden files <
// other files, never reversed), then by the key of the order.
class EntrySort {
public:
    // Sorts `count` entries in place. Unsorted orders leave them as they are.
    static void sort(entry** entries, int count, int order);
    // Negative, zero or positive, like strcmp.
    static int compare(const entry& a, const entry& b, int order);
    // Names ignoring case; "_" comes before every other character.
    static int compareNames(const wchar_t* a, const wchar_t* b);
    // The text after the last "." (empty when there is none).
    static const wchar_t* extensionOf(const wchar_t* name);
};
