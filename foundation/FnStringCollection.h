#pragma once

#include "foundation/TSortedCollection.h"
#include "foundation/Westring.h"

// A sorted set of file names. Names are compared without regard to letter
// case (wcscasecmp), as the panels and the name lists built from them expect.
class FnStringCollection : public TSortedCollection<Westring, Westring> {
public:
    const Westring* keyOf(const Westring* item) const override { return item; }
    int compareKeys(const Westring* a, const Westring* b) const override;
};
