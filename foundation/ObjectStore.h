#pragma once

#include "foundation/PointerArray.h"

#include <cstdint>

// An owning array of untyped element pointers with a cursor.
//
// The cursor (currentIndex) is set by the navigation operations (from
// PointerArray) and by insertion, and may lie outside 0..count-1: operations
// at such a cursor return null or do nothing. Elements are destroyed only
// through freeItem(), which the typed layer (TObjectStoreAbstract<T>)
// implements; this base never destroys anything itself. Not thread-safe: a
// store shared between threads is guarded by the lock of its owner.
class ObjectStore : public PointerArray<int32_t> {
public:
    static constexpr int32_t InitialCapacity = 10;

    ObjectStore() : PointerArray(InitialCapacity) {}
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
    // Destroys the element at the cursor and closes the gap.
    void remove();
    // Destroys the first `n` elements (all when there are fewer) and closes
    // the gap in one move, so dropping many old elements costs one shift.
    // The cursor moves to the first element.
    void removeFirst(int32_t n);
    // Destroys every element in index order (the cursor visiting each) and
    // empties the store; the capacity stays.
    void clear();
};
