#pragma once

#include "foundation/TObjectStoreAbstract.h"

// An owning store of T elements allocated with new. A derived class that
// overrides deleteItem() clears the store in its own destructor.
template <class T> class TObjectStore : public TObjectStoreAbstract<T> {
public:
    ~TObjectStore() override { ObjectStore::clear(); }
    void deleteItem(T* item) override { delete item; }
};
