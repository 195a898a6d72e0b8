/*
 * Keeps items ordered by keyOf() and compare(), finding them by binary search; insertion and
 * lookups reuse one search.
 */
#include "foundation/SortedCollection.h"

bool SortedCollection::search(const void* key, int64_t& index) const {
    int64_t lo = 0;
    int64_t hi = count() - 1;
    while (lo <= hi) {
        // lo and hi are int64_t, so their sum cannot overflow for a 32-bit count.
        int64_t mid = (lo + hi) / 2;
        int r = compare(key, peek(mid));
        if (r == 0) {
            index = mid;
            return true;
        }
        if (r > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // A miss leaves lo at the insertion point: searching 25 among 10, 20, 30 gives 2.
    index = lo;
    return false;
}

void* SortedCollection::find(const void* key) {
    int64_t index;
    return search(key, index) ? at(index) : nullptr;
}

void* SortedCollection::findAtLeast(const void* key) {
    int64_t index;
    search(key, index);
    return at(index);
}

void* SortedCollection::findAtMost(const void* key) {
    int64_t index;
    // A miss steps back to the greatest smaller key: 25 in 10, 20, 30 gives 20.
    if (!search(key, index)) --index;
    return at(index);
}

int SortedCollection::insert(void* item) {
    // In unsorted mode the item is only appended, with no search.
    if (m_unsorted) {
        insertAt(count(), item);
        return 0;
    }
    int64_t index;
    // An existing equal key refuses the item with -1 unless duplicates are allowed.
    if (search(keyOf(item), index) && !m_duplicates) return -1;
    insertAt(index, item);
    return 0;
}

void SortedCollection::remove() {
    if (void* item = detach()) freeItem(item);
}

void SortedCollection::clear() {
    for (int64_t i = 0; i < count(); ++i)
        freeItem(at(i));
    setCurrentIndex(count());
    forgetAll();
}
