#include "foundation/SortedCollection.h"

#include <cstdlib>
#include <cstring>

SortedCollection::SortedCollection()
    : m_items(static_cast<void**>(malloc(sizeof(void*) * InitialCapacity))) {}

SortedCollection::~SortedCollection() {
    free(m_items);
}

bool SortedCollection::search(const void* key, int64_t& index) const {
    int64_t lo = 0;
    int64_t hi = m_count - 1;
    while (lo <= hi) {
        int64_t mid = (lo + hi) / 2;
        int r = compare(key, m_items[mid]);
        if (r == 0) {
            index = mid;
            return true;
        }
        if (r > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    index = lo;
    return false;
}

void* SortedCollection::find(const void* key) {
    int64_t index;
    if (!search(key, index)) return nullptr;
    m_current = index;
    return m_items[index];
}

void* SortedCollection::findAtLeast(const void* key) {
    int64_t index;
    search(key, index);
    m_current = index;
    return current();
}

void* SortedCollection::findAtMost(const void* key) {
    int64_t index;
    if (!search(key, index)) --index;
    m_current = index;
    return current();
}

void SortedCollection::insertAt(int64_t index, void* item) {
    if (m_count == m_capacity) {
        int64_t capacity = m_capacity * 13 / 10;
        void** items = static_cast<void**>(malloc(sizeof(void*) * capacity));
        memcpy(items, m_items, sizeof(void*) * m_count);
        free(m_items);
        m_items = items;
        m_capacity = capacity;
    }
    memmove(m_items + index + 1, m_items + index, sizeof(void*) * (m_count - index));
    m_items[index] = item;
    ++m_count;
}

int SortedCollection::insert(void* item) {
    if (m_unsorted) {
        insertAt(m_count, item);
        return 0;
    }
    int64_t index;
    if (search(keyOf(item), index) && !m_duplicates) return -1;
    insertAt(index, item);
    return 0;
}

void* SortedCollection::detach() {
    if (!inRange(m_current)) return nullptr;
    void* item = m_items[m_current];
    memmove(m_items + m_current, m_items + m_current + 1,
            sizeof(void*) * (m_count - m_current - 1));
    --m_count;
    return item;
}

void SortedCollection::remove() {
    if (void* item = detach()) freeItem(item);
}

void SortedCollection::clear() {
    for (m_current = 0; m_current < m_count; ++m_current)
        freeItem(m_items[m_current]);
    m_count = 0;
}

void* SortedCollection::first() {
    m_current = 0;
    return current();
}

void* SortedCollection::next() {
    ++m_current;
    return current();
}

void* SortedCollection::current() const {
    return inRange(m_current) ? m_items[m_current] : nullptr;
}

void* SortedCollection::at(int64_t index) {
    m_current = index;
    return current();
}

void* SortedCollection::peek(int64_t index) const {
    return inRange(index) ? m_items[index] : nullptr;
}
