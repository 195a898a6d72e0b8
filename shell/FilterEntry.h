#pragma once

#include <cstdint>

// What a filter expression looks at in one directory entry. Panels, file find
// and the association lists fill it from their own records; the name is
// borrowed and must outlive the evaluation.
struct FilterEntry {
    // Attribute bits, the same values as the directory entries use.
    enum : uint16_t { kDirectory = 1, kReadOnly = 2, kHidden = 8 };

    const wchar_t* name = L"";
    uint64_t size = 0;
    uint16_t attributes = 0;
    uint16_t owner = 0; // low 16 bits of the user id
    uint16_t group = 0; // low 16 bits of the group id
    uint16_t date = 0;  // packed: bits 0-4 day, 5-8 month, 9-15 years since 1980
    uint16_t time = 0;  // packed: bits 0-4 seconds/2, 5-10 minutes, 11-15 hours
};
