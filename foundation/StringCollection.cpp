/*
 * Orders StringCollection keys with strcasecmp, ignoring ASCII letter case.
 */
#include "foundation/StringCollection.h"

#include <strings.h>

int StringCollection::compareKeys(const Estring* a, const Estring* b) const {
    return strcasecmp(a->c_str(), b->c_str());
}
