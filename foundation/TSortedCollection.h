#pragma once

#include "foundation/SortedCollection.h"

// The typed face of SortedCollection: elements of type T (allocated with new
// and owned), ordered by a key of type K. A concrete collection supplies
// keyOf() and compareKeys(); compare(key, item) is
// compareKeys(key, keyOf(item)).
//
// A class that overrides freeItem() must clear the collection in its own
// destructor (a base destructor no longer reaches the override).
template <class T, class K> class TSortedCollection : public SortedCollection {
public:
    ~TSortedCollection() override { SortedCollection::clear(); }

    void* keyOf(void* item) const final {
        return const_cast<K*>(keyOf(static_cast<const T*>(item)));
    }
    int compare(const void* key, void* item) const final {
        return compareKeys(static_cast<const K*>(key), keyOf(static_cast<const T*>(item)));
    }
    void freeItem(void* item) override { delete static_cast<T*>(item); }

    virtual const K* keyOf(const T* item) const = 0;
    virtual int compareKeys(const K* a, const K* b) const = 0;

    int insert(T* item) { return SortedCollection::insert(item); }
    T* find(const K& key) { return static_cast<T*>(SortedCollection::find(&key)); }
    T* findAtLeast(const K& key) { return static_cast<T*>(SortedCollection::findAtLeast(&key)); }
    T* findAtMost(const K& key) { return static_cast<T*>(SortedCollection::findAtMost(&key)); }
    bool search(const K& key, int64_t& index) const {
        return SortedCollection::search(&key, index);
    }
    T* detach() { return static_cast<T*>(SortedCollection::detach()); }
    T* first() { return static_cast<T*>(SortedCollection::first()); }
    T* next() { return static_cast<T*>(SortedCollection::next()); }
    T* current() const { return static_cast<T*>(SortedCollection::current()); }
    T* at(int64_t index) { return static_cast<T*>(SortedCollection::at(index)); }
    T* peek(int64_t index) const { return static_cast<T*>(SortedCollection::peek(index)); }
    T* operator[](int64_t index) const { return peek(index); }
};
