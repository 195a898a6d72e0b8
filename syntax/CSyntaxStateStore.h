#pragma once

#include "foundation/TSortedCollection.h"
#include "syntax/CContextStack.h"

#include <cstdint>

// The colouring state at one file position.
struct TPositionSyntaxState {
    int64_t position;
    CContextStack state;
};

// Colouring states by file position, ascending, so colouring can start at the
// nearest saved state before a place instead of at the file start.
class CSyntaxStateStore : public TSortedCollection<TPositionSyntaxState, int64_t> {
public:
    const int64_t* keyOf(const TPositionSyntaxState* item) const override {
        return &item->position;
    }
    int compareKeys(const int64_t* a, const int64_t* b) const override {
        return *a < *b ? -1 : *a > *b ? 1 : 0;
    }

    // Saves a copy of state at position; a position already saved keeps its
    // first state.
    void add(int64_t position, const CContextStack& state);
    // The saved state with the greatest position at or before `position`, or
    // null when every saved one lies after it.
    const TPositionSyntaxState* atOrBefore(int64_t position);
};
