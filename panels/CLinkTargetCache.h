#pragma once

#include "foundation/TSortedCollection.h"
#include "foundation/Westring.h"

struct TLinkTargetCacheEntry {
    Westring path;   // full path of the link
    Westring target; // what the link points to, as stored in the link
};

// Link targets of one panel, read from the file system at most once per path
// between two directory reads (the panel empties the cache on every read).
// Keys compare exactly: two names differing in case are two files.
class CLinkTargetCache : public TSortedCollection<TLinkTargetCacheEntry, Westring> {
public:
    // The target of the link at `path`; empty when it cannot be read.
    const Westring& lookup(const Westring& path);

    const Westring* keyOf(const TLinkTargetCacheEntry* item) const override { return &item->path; }
    int compareKeys(const Westring* a, const Westring* b) const override { return a->compare(*b); }

    // Reads a link with readlink; the name bytes are kept as file names.
    static Westring readTarget(const Westring& path);
};
