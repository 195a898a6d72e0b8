/*
 * Keeps one saved colouring state per checkpoint offset and finds them by map order.
 */
#include "viewer/ColourCheckpointStore.h"

LineColourer::Factory LineColourer::factory = nullptr;

void ColourCheckpointStore::store(int64_t offset, const ColourState& state) {
    int64_t before = offset;
    // E.g. with 1000 saved, 4000 is skipped (3000 < kSpacing) and 5200 is kept.
    if (atOrBefore(before) && offset - before < kSpacing) return;
    m_states[offset] = state.clone();
}

const ColourState* ColourCheckpointStore::atOrBefore(int64_t& offset) const {
    auto it = m_states.upper_bound(offset);
    if (it == m_states.begin()) return nullptr;
    --it;
    offset = it->first;
    return it->second.get();
}
