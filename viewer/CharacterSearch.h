#pragma once

#include "foundation/Westring.h"

#include <cstdint>

class TextFileReader;

// Searches a text file for a text by comparing decoded characters (the
// viewer's search outside hex and code page displays), optionally without
// regard to case and for whole words only. The characters just outside a
// match must not be word characters for a whole word; the file's edges and
// line ends count as non-word. UTF-8 files are scanned a block at a time
// for the bytes that can begin a match.
class CharacterSearch {
public:
    static constexpr int64_t kNotFound = -1;
    static constexpr int64_t kInterrupted = -2;

    CharacterSearch(const Westring& pattern, bool caseSensitive, bool wholeWord);

    // The first match starting at or after start; its end in matchEnd.
    int64_t forward(TextFileReader& file, int64_t start, int64_t& matchEnd);
    // The last match starting at or before start.
    int64_t reverse(TextFileReader& file, int64_t start, int64_t& matchEnd);

private:
    int fold(int c) const;
    // Decodes from offset and compares; true with the end in matchEnd.
    bool matchesAt(TextFileReader& file, int64_t offset, int64_t& matchEnd) const;
    bool wordAround(TextFileReader& file, int64_t offset, int64_t end) const;
    // The UTF-8 bytes that can begin a match.
    void collectLeadBytes();
    int64_t forwardUtf8(TextFileReader& file, int64_t start, int64_t& matchEnd);
    int64_t reverseUtf8(TextFileReader& file, int64_t start, int64_t& matchEnd);
    int64_t forwardAnyEncoding(TextFileReader& file, int64_t start, int64_t& matchEnd);
    int64_t reverseAnyEncoding(TextFileReader& file, int64_t start, int64_t& matchEnd);

    Westring m_pattern; // folded unless case-sensitive
    bool m_caseSensitive;
    bool m_wholeWord;
    static constexpr int kMaxLeadBytes = 8;
    unsigned char m_leadBytes[kMaxLeadBytes];
    int m_leadCount = 0;
};
