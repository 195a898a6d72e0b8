#pragma once

#include "foundation/Estring.h"
#include "foundation/TSortedCollection.h"

// A named colour of the rules file: "Keyword: bright white" lets rules say
// "Keyword" where they mean that colour.
struct TColourClass {
    Estring name;
    Estring colours;
};

// The colour classes by name, compared without case. A class defined again
// takes its later colours.
class CColourClassTable : public TSortedCollection<TColourClass, Estring> {
public:
    const Estring* keyOf(const TColourClass* item) const override { return &item->name; }
    int compareKeys(const Estring* a, const Estring* b) const override;

    void define(const Estring& name, const Estring& colours);
    // The colour words of a class, or null when no class has the name.
    const Estring* lookup(const Estring& name) const;
};
