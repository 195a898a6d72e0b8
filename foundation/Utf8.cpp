/*
 * Converts between UTF-8 bytes and wide strings. decode() takes each lead byte with enough
 * continuation bytes as one code point and any other byte alone, clearing the valid flag; encode()
 * sums output lengths in one pass and writes in a second; widen() copies bytes without decoding.
 */
#include "foundation/Utf8.h"

#include <cstring>

namespace {

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length of the well-formed sequence that starts at t[i] (1 for a byte
// below 0x80), or 0 when t[i] must be taken on its own.
int sequenceLength(const unsigned char* t, int i, int n) {
    unsigned char b = t[i];
    if (b < 0x80) return 1;
    // Only the structure is checked: E2 82 AC gives 3, while E2 82 41 gives 0 and E2 is read
    // alone.
    if (i + 1 >= n || !isContinuation(t[i + 1])) return 0;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return i + 2 < n && isContinuation(t[i + 2]) ? 3 : 0;
    if ((b & 0xF8) == 0xF0)
        return i + 3 < n && isContinuation(t[i + 2]) && isContinuation(t[i + 3]) ? 4 : 0;
    return 0;
}

uint32_t assemble(const unsigned char* t, int count) {
    static const unsigned char kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // For C3 A9, 0xC3 & 0x1F = 0x03, shifted six bits and joined with 0xA9 & 0x3F = 0x29, gives
    // 0xE9.
    uint32_t c = t[0] & kLeadMask[count];
    for (int k = 1; k < count; ++k)
        c = (c << 6) | (t[k] & 0x3F);
    return c;
}

} // namespace

bool Utf8::decode(const char* text, Westring& out) {
    return decode(text, text ? static_cast<int>(std::strlen(text)) : 0, out);
}

bool Utf8::decode(const char* text, int length, Westring& out) {
    if (!text || length <= 0) {
        out.clear();
        return true;
    }
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    // Never more characters than bytes; cut to the real length at the end.
    wchar_t* w = out.buffer(length);
    bool valid = true;
    int count = 0;
    for (int i = 0; i < length;) {
        int n = sequenceLength(t, i, length);
        uint32_t c;
        if (n == 0) {
            c = t[i];
            n = 1;
            valid = false;
        } else {
            c = assemble(t + i, n);
        }
        // A zero, from a 0x00 byte or the overlong C0 80, becomes 0xFFFFFFFF so the wide string is
        // not cut short, and marks the input invalid.
        if (c == 0) {
            c = 0xFFFFFFFF;
            valid = false;
        }
        w[count++] = static_cast<wchar_t>(c);
        i += n;
    }
    w[count] = 0;
    return valid;
}

int Utf8::encodeChar(wchar_t wc, char out[4]) {
    auto c = static_cast<uint32_t>(wc);
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    // From 0x10000 up four bytes are used; the 0x07 mask drops bits above 21.
    out[0] = static_cast<char>(0xF0 | ((c >> 18) & 0x07));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

Estring Utf8::encode(const wchar_t* text) {
    Estring out;
    if (!text) return out;
    int size = 0;
    for (const wchar_t* p = text; *p; ++p) {
        auto c = static_cast<uint32_t>(*p);
        // The same thresholds as encodeChar(), so the total equals the bytes written below.
        size += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    char* b = out.buffer(size);
    for (const wchar_t* p = text; *p; ++p)
        b += encodeChar(*p, b);
    return out;
}

Westring Utf8::widen(const char* text) {
    Westring out;
    if (!text) return out;
    int length = static_cast<int>(std::strlen(text));
    wchar_t* w = out.buffer(length);
    for (int i = 0; i < length; ++i)
        w[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return out;
}
