#pragma once

#include "foundation/MemoryPool.h"
#include "foundation/TSortedCollection.h"
#include "foundation/Westring.h"

// The set of command texts seen while the history file is read at start-up,
// so that a command met again can be moved to its newest place and a new one
// need not be searched for in the history. Keys compare exactly (wcscmp); the
// strings live in the collection's pool and die with it.
class CommandCollection : public TSortedCollection<wchar_t, wchar_t> {
public:
    ~CommandCollection() override { SortedCollection::clear(); }

    // Records text; returns true when it was not in the set before.
    bool addIfNew(const Westring& text);
    bool contains(const Westring& text) { return find(*text.c_str()) != nullptr; }

    const wchar_t* keyOf(const wchar_t* item) const override { return item; }
    int compareKeys(const wchar_t* a, const wchar_t* b) const override;
    // Pool memory is released with the pool, never element by element.
    void freeItem(void*) override {}

private:
    MemoryPool m_pool;
};
