#pragma once

#include "foundation/TSortedCollection.h"
#include "panels/TPanelPosition.h"

#include <vector>

// The remembered positions of one panel, one per directory. Paths compare
// exactly (case matters in Linux paths). Bounded: past kLimit positions the
// oldest stored one is dropped, so a long session cannot grow it for ever.
class CPosStack : public TSortedCollection<TPanelPosition, Westring> {
public:
    static constexpr int kLimit = 1000;

    // Stores or replaces the position of position->path; takes ownership.
    void store(TPanelPosition* position);
    // The position stored for path, or null.
    const TPanelPosition* lookup(const Westring& path) { return find(path); }

    const Westring* keyOf(const TPanelPosition* item) const override { return &item->path; }
    int compareKeys(const Westring* a, const Westring* b) const override { return a->compare(*b); }

private:
    void dropOldest();

    std::vector<Westring> m_order; // stored paths, oldest first
};
