#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

// UTF-8 conversion of text (file contents, configuration, display).
//
// Decoding never fails: a byte that does not start a well-formed sequence is
// taken as the character of the same value (Latin-1), and a sequence that
// decodes to 0 is stored as 0xFFFFFFFF; both mark the input invalid.
// Overlong forms and surrogates are accepted as they come. Encoding makes no
// validity checks. For file names use FileNameCodec instead, which keeps
// names that are not valid UTF-8 byte for byte.
class Utf8 {
public:
    // Returns true when the whole input was valid UTF-8.
    static bool decode(const char* text, Westring& out);
    // As above for `length` bytes (embedded zero bytes decode to U+FFFFFFFF).
    static bool decode(const char* text, int length, Westring& out);
    static Estring encode(const wchar_t* text);
    static Estring encode(const Westring& text) { return encode(text.c_str()); }
    // Writes the encoding of one code point to out; returns the byte count.
    static int encodeChar(wchar_t c, char out[4]);
    // Each byte becomes the character of the same value.
    static Westring widen(const char* text);
};
