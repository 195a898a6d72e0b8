#pragma once

#include <cstdint>

// An owning array of untyped element pointers with a cursor.
//
// The cursor (currentIndex) is set by the navigation operations and by
// insertion, and may lie outside 0..count-1: operations at such a cursor
// return null or do nothing. Elements are destroyed only through freeItem(),
// which the typed layer (TObjectStoreAbstract<T>) implements; this base
// never destroys anything itself. Not thread-safe: a store shared between
// threads is guarded by the lock of its owner.
class ObjectStore {
public:
    static constexpr int32_t InitialCapacity = 10;

    ObjectStore();
    // The typed layer clears the store in its own destructor, where freeItem
    // still reaches the element type; here only the array is freed.
    virtual ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // Destroys one element. The base destroys nothing.
    virtual void freeItem(void* item, int32_t index);

    // Stores item at the end; the cursor moves to it.
    void append(void* item);
    // Stores item at the cursor (at the end when the cursor lies past it),
    // shifting later elements up; the cursor designates the new element.
    // Returns the new count.
    int32_t insert(void* item);
    // Takes the element at the cursor out of the store without destroying
    // it; null when the cursor is out of range.
    void* detach();
    // Destroys the element at the cursor and closes the gap.
    void remove();
    // Destroys every element in index order (the cursor visiting each) and
    // empties the store; the capacity stays.
    void clear();

    void* first();
    void* next();
    void* prev();
    void* last();
    void* current() const;
    void* at(int32_t index);
    void* peek(int32_t index) const;

    int32_t count() const { return m_count; }
    int32_t capacity() const { return m_capacity; }
    int32_t currentIndex() const { return m_current; }
    void setCurrentIndex(int32_t index) { m_current = index; }

private:
    bool inRange(int32_t index) const { return index >= 0 && index < m_count; }
    void growIfFull();

    int32_t m_current = 0;
    int32_t m_count = 0;
    void** m_items;
    int32_t m_capacity = InitialCapacity;
};
