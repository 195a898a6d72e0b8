/*
 * Orders file names by case-insensitive wide comparison.
 */
#include "foundation/FnStringCollection.h"

#include <cwchar>

int FnStringCollection::compareKeys(const Westring* a, const Westring* b) const {
    return wcscasecmp(a->c_str(), b->c_str());
}
