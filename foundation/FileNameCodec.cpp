/*
 * Converts file names between bytes and wide text losslessly. toWide() walks the bytes, decoding
 * each strictly well-formed UTF-8 sequence and turning every other byte into one escape character;
 * toBytes() sizes the output first, then encodes each character back, writing escapes as their
 * single raw byte.
 */
#include "foundation/FileNameCodec.h"

#include "foundation/Utf8.h"

#include <cstring>

namespace {

bool inRange(unsigned char b, unsigned char low, unsigned char high) {
    return b >= low && b <= high;
}

// Length of the strictly well-formed UTF-8 sequence at p, or 0. Overlong
// forms, surrogates and code points past U+10FFFF are refused: decoding
// them would make two byte strings map to one name.
int strictSequence(const unsigned char* p) {
    unsigned char b = p[0];
    if (b < 0x80) return 1;
    int n;
    unsigned char low = 0x80, high = 0xBF;
    if (inRange(b, 0xC2, 0xDF)) {
        n = 2;
    } else if (inRange(b, 0xE0, 0xEF)) {
        n = 3;
        // A second byte from 0xA0 refuses overlong three-byte forms below U+0800.
        if (b == 0xE0) low = 0xA0;
        // A second byte up to 0x9F refuses encoded surrogates U+D800 to U+DFFF.
        if (b == 0xED) high = 0x9F;
    } else if (inRange(b, 0xF0, 0xF4)) {
        n = 4;
        // A second byte from 0x90 refuses overlong four-byte forms below U+10000.
        if (b == 0xF0) low = 0x90;
        // A second byte up to 0x8F keeps the code point at or below U+10FFFF.
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (!inRange(p[1], low, high)) return 0;
    for (int k = 2; k < n; ++k)
        if (!inRange(p[k], 0x80, 0xBF)) return 0;
    return n;
}

wchar_t decodeSequence(const unsigned char* p, int n) {
    if (n == 1) return p[0];
    // Indexed by sequence length: the payload bits of a two-, three- or four-byte lead.
    static const unsigned char kLeadMask[5] = {0, 0, 0x1F, 0x0F, 0x07};
    uint32_t c = p[0] & kLeadMask[n];
    for (int k = 1; k < n; ++k)
        c = (c << 6) | (p[k] & 0x3F);
    return static_cast<wchar_t>(c);
}

} // namespace

Westring FileNameCodec::toWide(const char* name) {
    Westring out;
    if (!name) return out;
    int length = static_cast<int>(std::strlen(name));
    const auto* p = reinterpret_cast<const unsigned char*>(name);
    // Each byte yields at most one wide character, so length slots suffice.
    wchar_t* w = out.buffer(length);
    int count = 0;
    for (int i = 0; i < length;) {
        // A terminator stops the continuation checks, so no read passes it.
        int n = strictSequence(p + i);
        if (n == 0) {
            // Only bytes from 0x80 get here, since smaller ones are single sequences; byte 0xC0
            // becomes 0xDCC0.
            w[count++] = static_cast<wchar_t>(kEscapeBase + p[i]);
            ++i;
        } else {
            w[count++] = decodeSequence(p + i, n);
            i += n;
        }
    }
    w[count] = 0;
    return out;
}

Estring FileNameCodec::toBytes(const wchar_t* name) {
    Estring out;
    if (!name) return out;
    // The first pass only counts bytes, so the buffer is sized exactly before the second pass
    // writes.
    int size = 0;
    char scratch[4];
    for (const wchar_t* p = name; *p; ++p)
        size += isEscapedByte(*p) ? 1 : Utf8::encodeChar(*p, scratch);
    char* b = out.buffer(size);
    for (const wchar_t* p = name; *p; ++p) {
        if (isEscapedByte(*p))
            *b++ = static_cast<char>(*p - kEscapeBase);
        else
            b += Utf8::encodeChar(*p, b);
    }
    return out;
}
