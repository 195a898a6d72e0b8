#pragma once

#include <vector>

// Decodes UTF-8 a cached block at a time for line reading: the characters
// go into one buffer and the line ends (LF, CR, and NUL when it ends lines)
// are noted with their byte and character offsets, so that lines can be
// handed out without looking at the bytes again.
//
// It takes only what the character-at-a-time decoder reads the same way and
// stops before anything else, leaving that character to the caller: an
// invalid or cut sequence, a byte from F8 up, an over-long form that may
// decode to NUL, CR or LF (C0, E0 80, F0 80), or a NUL that does not end
// lines (it reads as a space).
//
// The decoding is done with table-driven vector code, 16 bytes at a time
// with SSSE3 or 32 with AVX2, as the processor allows; one character at a
// time elsewhere.
class Utf8BlockDecoder {
public:
    struct LineEnd {
        int byte;      // offset of the CR, LF or NUL from the start of the bytes
        int character; // its index in characters()
    };

    // Decodes bytes[0, size); returns the bytes taken, all whole characters.
    int decode(const unsigned char* bytes, int size, bool nulEndsLine);

    wchar_t* characters() { return m_characters.data(); }
    int characterCount() const { return m_characterCount; }
    const LineEnd* lineEnds() const { return m_lineEnds.data(); }
    int lineEndCount() const { return m_lineEndCount; }

    // 0 one character at a time, 1 16-byte groups, 2 32-byte groups; a level
    // above what the processor runs is lowered to it. Returns the level now
    // in use. Thread: call only while nothing is being decoded.
    static int setLevel(int level);

private:
    std::vector<wchar_t> m_characters;
    std::vector<LineEnd> m_lineEnds;
    int m_characterCount = 0;
    int m_lineEndCount = 0;
};
