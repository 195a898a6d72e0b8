#pragma once

#include "foundation/Estring.h"

#include <cstdint>

class BlockCacheFile;

// Searches a file for a byte pattern, forward or backward, probing single
// bytes and skipping by the pattern's length over bytes it does not hold
// (the viewer's search in hex and code page displays). Case folding goes
// through a 256-entry byte table.
class ByteSearch {
public:
    static constexpr int64_t kNotFound = -1;
    static constexpr int64_t kInterrupted = -2;

    // fold: null for a
    // case-sensitive search. wordBytes: the bytes that are word characters,
    // for whole-word searches (null: any match counts).
    ByteSearch(const Estring& pattern, const unsigned char* fold, const bool* wordBytes);

    // The first match starting at or after start, or (reverse) the last
    // one whose last byte lies at or before start; kNotFound, or
    // kInterrupted when the break flag was raised.
    int64_t forward(BlockCacheFile& file, int64_t start) const;
    int64_t reverse(BlockCacheFile& file, int64_t start) const;

    // The folding table of a code page: each byte to the byte of the same
    // letter in the other case where the code page has it, so that both
    // cases fold to one byte (byte 0 stays 0).
    static void buildFoldTable(int codePage, unsigned char fold[256]);
    // The bytes whose characters in the code page are word characters.
    static void buildWordBytes(int codePage, bool wordBytes[256]);

private:
    int foldByte(int b) const { return m_fold ? m_fold[b] : b; }
    bool matchesAt(BlockCacheFile& file, int64_t start) const;
    bool isWordAt(BlockCacheFile& file, int64_t offset) const;

    Estring m_pattern;
    int m_length;
    const unsigned char* m_fold;
    const bool* m_wordBytes;
    int m_last[256];  // last index of each byte in the pattern, -1 if absent
    int m_first[256]; // first index
};
