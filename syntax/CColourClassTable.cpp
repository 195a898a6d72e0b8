/*
 * Gives the colour class table its case-insensitive order through strcasecmp, so define and lookup
 * treat "Keyword" and "KEYWORD" as the same class.
 */
#include "syntax/CColourClassTable.h"

#include <strings.h>

int CColourClassTable::compareKeys(const Estring* a, const Estring* b) const {
    return strcasecmp(a->c_str(), b->c_str());
}

void CColourClassTable::define(const Estring& name, const Estring& colours) {
    if (TColourClass* known = find(name)) {
        known->colours = colours;
        return;
    }
    insert(new TColourClass{name, colours});
}

const Estring* CColourClassTable::lookup(const Estring& name) const {
    int64_t index;
    if (!search(name, index)) return nullptr;
    return &peek(index)->colours;
}
