/*
 * Keeps find results as records taken from a pool, each with its wide path stored right after it.
 * The list holds only pointers, so removing or re-sorting never frees a record. reset() clears the
 * list and frees the pool, and with it every record at once.
 */
#include "find/FFEntryStore.h"

#include "panels/Entry.h"
#include "panels/EntrySort.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

bool FFEntryStore::add(const entry& e, const Westring& path, int64_t offset) {
    // A record and its path form one block: for "/a/b" the block is sizeof(FindResult) plus 5 wide
    // characters, the terminator included.
    const size_t bytes = sizeof(FindResult) + (path.length() + 1) * sizeof(wchar_t);
    auto* result = static_cast<FindResult*>(m_pool.alloc(bytes));
    // When the pool cannot give the block, nothing is appended and the caller sees false.
    if (!result) return false;
    result->size = e.size;
    result->attributes = e.attributes;
    result->mode = e.mode;
    result->date = e.date;
    result->time = e.time;
    result->offset = offset;
    std::memcpy(result->path(), path.c_str(), (path.length() + 1) * sizeof(wchar_t));
    append(result);
    return true;
}

void FFEntryStore::reset() {
    clear();
    m_pool.reset();
}

void FFEntryStore::removeAt(int index) {
    // Indexes out of range are ignored. The record stays in the pool after removal until reset().
    if (index < 0 || index >= count()) return;
    at(index);
    remove();
}

namespace {

int compareBy(const FindResult& a, const FindResult& b, int order) {
    switch (order) {
    case Settings::kSortExtension: {
        const int c = EntrySort::compareNames(EntrySort::extensionOf(a.name()),
                                              EntrySort::extensionOf(b.name()));
        if (c) return c;
        break;
    }
    case Settings::kSortTime:
        // Time and size orders put the newest and largest first. Ties in every order fall through
        // to the name and then the whole path.
        if (a.date != b.date) return a.date > b.date ? -1 : 1;
        if (a.time != b.time) return a.time > b.time ? -1 : 1;
        break;
    case Settings::kSortSize:
        if (a.size != b.size) return a.size > b.size ? -1 : 1;
        break;
    default:
        break;
    }
    // Name order, and the other orders' ties, compare the names first and then the whole paths.
    const int c = EntrySort::compareNames(a.name(), b.name());
    return c ? c : EntrySort::compareNames(a.path(), b.path());
}

} // namespace

void FFEntryStore::sort(int order) {
    std::vector<FindResult*> items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items.push_back(peek(i));
    // stable_sort keeps equal results in the order they arrived.
    std::stable_sort(items.begin(), items.end(), [order](FindResult* a, FindResult* b) {
        return compareBy(*a, *b, order) < 0;
    });
    // deleteItem does nothing, so clear() empties the list without freeing records, and the sorted
    // pointers are appended back.
    clear();
    for (FindResult* item : items)
        append(item);
}
