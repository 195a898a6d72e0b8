#pragma once

#include "find/FFEntryStore.h"
#include "foundation/Westring.h"

// What file find keeps while the program runs: the texts of the last
// search, its results (shown again by "previous results") and where the
// cursor was in them.
struct FindState {
    Westring expression = L"*";
    Westring text; // the containing text the results were found with
    int lastIndex = 0;
    FFEntryStore results;

    static FindState& shared();
};
