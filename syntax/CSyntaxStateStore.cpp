/*
 * Keeps heap copies of colouring states in the sorted collection, frees rejected copies, and finds
 * the nearest state at or before a position.
 */
#include "syntax/CSyntaxStateStore.h"

void CSyntaxStateStore::add(int64_t position, const CContextStack& state) {
    auto* entry = new TPositionSyntaxState{position, state};
    // A nonzero result from insert means the entry was not kept, which the header gives as the
    // case of an already-saved position; the copy is freed so it is not leaked.
    if (insert(entry) != 0) delete entry;
}

const TPositionSyntaxState* CSyntaxStateStore::atOrBefore(int64_t position) {
    return findAtMost(position);
}
