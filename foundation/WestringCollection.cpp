/*
 * Orders keys case-insensitively with wcscasecmp, so differently cased names collide.
 */
#include "foundation/WestringCollection.h"

#include <cwchar>

int WestringCollection::compareKeys(const Westring* a, const Westring* b) const {
    return wcscasecmp(a->c_str(), b->c_str());
}
