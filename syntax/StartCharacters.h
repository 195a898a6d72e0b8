#pragma once

#include "foundation/Westring.h"

#include <bitset>

// The characters a set of start texts can begin with, so that scanning a
// line skips at once the places where no region or state change can start.
class StartCharacters {
public:
    // Adds the first character of text; with ignoreCase every character
    // that folds to the same one.
    void add(const Westring& text, bool ignoreCase);
    void add(wchar_t c);

    bool mayStart(wchar_t c) const {
        return static_cast<unsigned>(c) < 256 ? m_set.test(static_cast<size_t>(c)) : m_wide;
    }

private:
    std::bitset<256> m_set;
    // Some start may begin beyond 255: such characters are always tried.
    bool m_wide = false;
};
