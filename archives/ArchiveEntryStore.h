#pragma once

#include "archives/ArchiveEntry.h"
#include "foundation/TObjectStore.h"

// The members of one archive, sorted once after reading by directory and
// then name. Directories compare with "/" below every other character, so
// the members of a directory and of everything below it lie together:
// "a", "a/b", "a/b/c", then "a-b". The store does not own the entries (the
// pool of the listing does).
class ArchiveEntryStore : public TObjectStoreAbstract<ArchiveEntry> {
public:
    ~ArchiveEntryStore() override { clear(); }
    void deleteItem(ArchiveEntry*) override {}

    void sort();
    // The first index whose directory does not sort before `directory`.
    int32_t lowerBound(const wchar_t* directory) const;
    // The index of the member `name` in `directory`, or -1.
    int32_t find(const wchar_t* directory, const wchar_t* name) const;

    // <0, 0, >0 like wcscmp, with "/" sorting first.
    static int compareDirectories(const wchar_t* a, const wchar_t* b);
    static bool before(const ArchiveEntry* a, const ArchiveEntry* b);
};
