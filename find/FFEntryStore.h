#pragma once

#include "find/FindResult.h"
#include "foundation/MemoryPool.h"
#include "foundation/Mutex.h"
#include "foundation/TObjectStoreAbstract.h"
#include "foundation/Westring.h"

// The results of the last search. The records come from a pool that one
// reset() frees at once when the next search starts, so removing a result
// from the list only forgets it.
//
// Threads: the search thread appends while the dialog reads, sorts and
// removes; both hold lock() meanwhile.
class FFEntryStore : public TObjectStoreAbstract<FindResult> {
public:
    ~FFEntryStore() override { clear(); }

    void deleteItem(FindResult*) override {}

    // Appends a result for the entry at path; false when memory ran out.
    bool add(const entry& e, const Westring& path, int64_t offset);
    // Forgets every result and frees their memory.
    void reset();
    // Removes the result at index (the records stay in the pool).
    void removeAt(int index);
    // Sorts by one of the panel sort orders (name, extension, time, size).
    void sort(int order);

    Mutex& lock() { return m_lock; }

private:
    MemoryPool m_pool;
    Mutex m_lock;
};
