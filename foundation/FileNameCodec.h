#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

// Conversion of file names and paths between the system's bytes and wide
// text. Unlike Utf8, the trip is lossless: every byte that is not part of a
// well-formed UTF-8 sequence (bad lead, missing continuation, overlong form,
// encoded surrogate, beyond U+10FFFF) becomes the reserved character
// U+DC80 + (byte - 0x80), and toBytes() turns those characters back into the
// single bytes they came from. So a name read from a directory can always be
// handed back to open, rename or unlink.
class FileNameCodec {
public:
    static constexpr wchar_t kEscapeBase = 0xDC00;

    static Westring toWide(const char* name);
    static Westring toWide(const Estring& name) { return toWide(name.c_str()); }
    static Estring toBytes(const wchar_t* name);
    static Estring toBytes(const Westring& name) { return toBytes(name.c_str()); }
    // True for the reserved characters that stand for a raw byte.
    static bool isEscapedByte(wchar_t c) { return c >= 0xDC80 && c <= 0xDCFF; }
};

inline Westring fileNameToWide(const char* name) {
    return FileNameCodec::toWide(name);
}
inline Estring fileNameToBytes(const Westring& name) {
    return FileNameCodec::toBytes(name);
}
