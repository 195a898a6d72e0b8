#pragma once

#include <cstdint>

// Simple uppercase mapping of the cased letters below U+8000, used for every
// case-insensitive comparison (wildcards, searches, sorting).
//
// The table is built on first use (thread-safe static initialisation) and
// kept for the life of the process. Characters from U+8000 upward are never
// folded, so for example the fullwidth letters keep their case.
class CaseTable {
public:
    static constexpr uint32_t kFoldLimit = 0x8000;

    // The uppercase form of c (c itself when it has none).
    static wchar_t upper(wchar_t c) {
        return static_cast<uint32_t>(c) < kFoldLimit ? static_cast<wchar_t>(table()[c]) : c;
    }
    // The whole table of 65536 entries.
    static const uint16_t* table();
};
