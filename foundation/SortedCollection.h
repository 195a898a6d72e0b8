#pragma once

#include "foundation/PointerArray.h"

#include <cstdint>

// An owning array of untyped element pointers kept in ascending key order,
// searched by halving. The cursor (from PointerArray) is set by the searches
// and by iteration.
//
// The type-dependent work (the key of an element, comparing a key with an
// element, destroying an element) is virtual; TSortedCollection<T,K>
// implements it over typed operations. With duplicates allowed, equal keys
// may coexist and a new element goes before the equal one the search meets;
// with the unsorted flag, insert() appends without searching (for callers
// that fill in order or do not search). Not thread-safe.
class SortedCollection : public PointerArray<int64_t> {
public:
    static constexpr int64_t InitialCapacity = 100;

    SortedCollection() : PointerArray(InitialCapacity) {}
    // The typed layer clears the collection in its own destructor; here only
    // the array is freed.
    virtual ~SortedCollection() = default;
    SortedCollection(const SortedCollection&) = delete;
    SortedCollection& operator=(const SortedCollection&) = delete;

    virtual void* keyOf(void* item) const = 0;
    // Negative, zero or positive as key sorts before, with or after item.
    virtual int compare(const void* key, void* item) const = 0;
    virtual void freeItem(void* item) = 0;

    // Binary search: true with the index of an equal element, or false with
    // the insertion point (the first element greater than key).
    bool search(const void* key, int64_t& index) const;
    // The element with an equal key, or null; sets the cursor when found.
    void* find(const void* key);
    // The first element not less than key, or null at the end; sets the
    // cursor to that index.
    void* findAtLeast(const void* key);
    // The element with an equal key, else the one before the insertion
    // point, or null; sets the cursor to that index.
    void* findAtMost(const void* key);
    // 0 when stored; -1 when an equal key exists and duplicates are not
    // allowed, in which case the caller keeps the element.
    int insert(void* item);
    // Destroys the element at the cursor and closes the gap.
    void remove();
    // Destroys every element in index order and empties the collection.
    void clear();

    bool duplicates() const { return m_duplicates; }
    void setDuplicates(bool on) { m_duplicates = on; }
    bool unsorted() const { return m_unsorted; }
    void setUnsorted(bool on) { m_unsorted = on; }

private:
    bool m_duplicates = false;
    bool m_unsorted = false;
};
