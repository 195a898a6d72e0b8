#pragma once

#include "foundation/Westring.h"

#include <cstdint>

// Adds up the bytes a copy will write: files by their size, directories with
// everything below them, links and special files as nothing. Polls for Esc
// between entries.
class SizeCounter {
public:
    // Adds the size of the entry at path to total; false when the user
    // cancelled. Entries that cannot be read count as nothing.
    static bool add(const Westring& path, uint64_t& total);
};
