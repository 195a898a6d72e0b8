#pragma once

#include "foundation/TSortedCollection.h"
#include "foundation/Westring.h"

// A sorted set of wide strings that ignores letter case (wcscasecmp), so two
// names that differ only in case are the same key.
class WestringCollection : public TSortedCollection<Westring, Westring> {
public:
    const Westring* keyOf(const Westring* item) const override { return item; }
    int compareKeys(const Westring* a, const Westring* b) const override;
};
