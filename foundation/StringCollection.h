#pragma once

#include "foundation/Estring.h"
#include "foundation/TSortedCollection.h"

// A sorted set of 8-bit strings that ignores ASCII letter case (strcasecmp).
class StringCollection : public TSortedCollection<Estring, Estring> {
public:
    const Estring* keyOf(const Estring* item) const override { return item; }
    int compareKeys(const Estring* a, const Estring* b) const override;
};
