#pragma once

#include "console/CellString.h"

#include <cstdint>

class BlockCacheFile;

// One row of the hexadecimal display: the offset in eight hexadecimal
// digits, sixteen bytes in hexadecimal with a bar after every fourth, and
// from column 64 the same bytes as characters of a code page (NUL as ".").
class HexRow {
public:
    static constexpr int kBytes = 16;
    static constexpr int kCharacterColumn = 64;

    // Fills row with the bytes at offset; empty at or beyond the end.
    // characters[b] is the character shown for byte b.
    static void build(BlockCacheFile& file, int64_t offset, const wchar_t characters[256],
                      uint8_t attribute, CellString& row);
};
