#pragma once

#include "foundation/ObjectStore.h"

// The typed face of ObjectStore. Derived classes decide how an element is
// destroyed by implementing deleteItem(); TObjectStore<T> uses delete.
//
// A class that implements deleteItem() must clear the store in its own
// destructor: a virtual call made from a base destructor no longer reaches
// the derived override.
template <class T> class TObjectStoreAbstract : public ObjectStore {
public:
    void freeItem(void* item, int32_t) override { deleteItem(static_cast<T*>(item)); }
    // Destroys one element; null must be ignored.
    virtual void deleteItem(T* item) = 0;

    void append(T* item) { ObjectStore::append(item); }
    int32_t insert(T* item) { return ObjectStore::insert(item); }
    T* detach() { return static_cast<T*>(ObjectStore::detach()); }
    T* first() { return static_cast<T*>(ObjectStore::first()); }
    T* next() { return static_cast<T*>(ObjectStore::next()); }
    T* prev() { return static_cast<T*>(ObjectStore::prev()); }
    T* last() { return static_cast<T*>(ObjectStore::last()); }
    T* current() const { return static_cast<T*>(ObjectStore::current()); }
    T* at(int32_t index) { return static_cast<T*>(ObjectStore::at(index)); }
    T* peek(int32_t index) const { return static_cast<T*>(ObjectStore::peek(index)); }
    T* operator[](int32_t index) const { return peek(index); }
};
