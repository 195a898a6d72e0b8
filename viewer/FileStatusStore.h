#pragma once

#include "foundation/TSortedCollection.h"
#include "foundation/Westring.h"
#include "viewer/HISTREC.h"

// The remembered positions and encodings of every file viewed or edited in
// this run, one HISTREC per full file name, ordered by exact
// (case-sensitive) comparison of the names. Owns its records.
//
// Application thread only.
class FileStatusStore : public TSortedCollection<HISTREC, Westring> {
public:
    // The store shared by the viewer and the editor for the whole run.
    static FileStatusStore& global();

    const Westring* keyOf(const HISTREC* item) const override { return &item->name; }
    int compareKeys(const Westring* a, const Westring* b) const override { return a->compare(*b); }

    // The record for name, or null.
    HISTREC* lookup(const Westring& name) { return find(name); }
    // The record for name, created (all positions 0) when missing.
    HISTREC* obtain(const Westring& name);
};
