#pragma once

#include "foundation/Westring.h"

#include <cstdint>

// Numbers in a column of fixed width: sizes in panels, the tagged total of
// the status line, the count of the directory-reading window.
class SizeFormat {
public:
    // With `separator` (non-zero) the digits are grouped by thousands and the
    // number is scaled by 1024 with K, M, G or T when it does not fit; without
    // it the plain number, else K when it fits in width - 1 digits, else M.
    // The result is not padded.
    static Westring format(uint64_t value, int width, wchar_t separator);
    // Digits grouped by three with `separator` (none when 0).
    static Westring grouped(uint64_t value, wchar_t separator);
};
