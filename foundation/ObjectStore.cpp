#include "foundation/ObjectStore.h"

#include <cstdlib>
#include <cstring>

ObjectStore::ObjectStore()
    : m_items(static_cast<void**>(malloc(sizeof(void*) * InitialCapacity))) {}

ObjectStore::~ObjectStore() {
    clear();
    free(m_items);
}

void ObjectStore::freeItem(void*, int32_t) {}

void ObjectStore::growIfFull() {
    if (m_count < m_capacity) return;
    int32_t capacity = m_capacity * 13 / 10;
    void** items = static_cast<void**>(malloc(sizeof(void*) * capacity));
    memcpy(items, m_items, sizeof(void*) * m_count);
    free(m_items);
    m_items = items;
    m_capacity = capacity;
}

void ObjectStore::append(void* item) {
    growIfFull();
    m_items[m_count] = item;
    m_current = m_count++;
}

int32_t ObjectStore::insert(void* item) {
    growIfFull();
    int32_t index = m_current;
    if (index > m_count) index = m_count;
    if (index < 0) index = 0;
    memmove(m_items + index + 1, m_items + index, sizeof(void*) * (m_count - index));
    m_items[index] = item;
    m_current = index;
    return ++m_count;
}

void* ObjectStore::detach() {
    if (!inRange(m_current)) return nullptr;
    void* item = m_items[m_current];
    memmove(m_items + m_current, m_items + m_current + 1,
            sizeof(void*) * (m_count - m_current - 1));
    --m_count;
    return item;
}

void ObjectStore::remove() {
    if (!inRange(m_current)) return;
    int32_t index = m_current;
    void* item = detach();
    freeItem(item, index);
}

void ObjectStore::clear() {
    for (m_current = 0; m_current < m_count; ++m_current)
        freeItem(m_items[m_current], m_current);
    m_count = 0;
}

void* ObjectStore::first() {
    m_current = 0;
    return current();
}

void* ObjectStore::next() {
    ++m_current;
    return current();
}

void* ObjectStore::prev() {
    --m_current;
    return current();
}

void* ObjectStore::last() {
    m_current = m_count - 1;
    return current();
}

void* ObjectStore::current() const {
    return inRange(m_current) ? m_items[m_current] : nullptr;
}

void* ObjectStore::at(int32_t index) {
    m_current = index;
    return current();
}

void* ObjectStore::peek(int32_t index) const {
    return inRange(index) ? m_items[index] : nullptr;
}
