#pragma once

#include "viewer/LineColouring.h"

#include <cstdint>
#include <map>
#include <memory>

// Colouring states saved at line starts of a file, at least kSpacing bytes
// apart, so that colouring at any place needs to re-read at most about
// kSpacing bytes before it. Owns the saved states.
class ColourCheckpointStore {
public:
    static constexpr int64_t kSpacing = 4096;

    // Saves a copy of state for the line starting at offset, unless a
    // checkpoint lies less than kSpacing bytes before it.
    void store(int64_t offset, const ColourState& state);
    // The checkpoint at or nearest before offset, or null (offset is then
    // left alone).
    const ColourState* atOrBefore(int64_t& offset) const;
    void clear() { m_states.clear(); }

private:
    std::map<int64_t, std::unique_ptr<ColourState>> m_states;
};
