/*
 * Converts between numbered single-byte code pages and wide text through iconv, with wide text
 * passed as UCS-4LE. Converter owns one iconv descriptor per call, and CodePageName builds the
 * "CP<n>" charset name from a number. toWide and fromWide both convert into the output string's
 * own buffer, grow it whenever iconv runs out of room, and replace each rejected unit before
 * resetting the converter's shift state and going on. translationTable converts each byte
 * separately and keeps only results that are exactly one byte.
 */
#include "foundation/CodePage.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "Wide text is handed to iconv as UCS-4LE, the layout of wchar_t here"
#endif
static_assert(sizeof(wchar_t) == 4, "wchar_t must hold UCS-4");

namespace {

const char kWide[] = "UCS-4LE";

// An open iconv descriptor, closed when the object goes.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as (iconv_t)-1 rather than null, so this is the only test that
    // the named charset exists.
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    size_t convert(char** in, size_t* inLeft, char** out, size_t* outLeft) {
        return iconv(m_cd, in, inLeft, out, outLeft);
    }
    // Calling iconv with null input and output returns the descriptor to its initial shift state,
    // so the next conversion does not inherit state from a rejected sequence.
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_cd;
};

struct CodePageName {
    // Any int fits in 24 characters together with "CP", so the name is never cut short.
    explicit CodePageName(int codePage) { std::snprintf(text, sizeof text, "CP%d", codePage); }
    char text[24];
};

} // namespace

bool CodePage::toWide(int codePage, const char* text, int length, Westring& out) {
    Converter cv(kWide, CodePageName(codePage).text);
    if (!cv.ok()) {
        out.clear();
        return false;
    }
    if (!text || length <= 0) {
        out.clear();
        return true;
    }
    bool clean = true;
    // buffer(room) writes a terminator at room and keeps the characters before it, so w must be
    // fetched again after every growth.
    int room = length; // One character per byte for single-byte code pages.
    wchar_t* w = out.buffer(room);
    int written = 0;
    char* in = const_cast<char*>(text);
    size_t inLeft = static_cast<size_t>(length);
    while (inLeft > 0) {
        char* o = reinterpret_cast<char*>(w + written);
        size_t outLeft = static_cast<size_t>(room - written) * sizeof(wchar_t);
        size_t r = cv.convert(&in, &inLeft, &o, &outLeft);
        int error = errno; // Growing the buffer below may change errno.
        written = static_cast<int>(reinterpret_cast<wchar_t*>(o) - w);
        if (r != static_cast<size_t>(-1)) break;
        // Room grows by half plus four, for example 10 to 19. When the error is not E2BIG but the
        // buffer is exactly full, it still grows so the replacement character has a slot.
        if (error == E2BIG || written == room) {
            // A multi-byte page or a byte giving two characters: make room.
            room += room / 2 + 4;
            w = out.buffer(room);
            if (error == E2BIG) continue;
        }
        // The converter rejects this byte: mark it and go on with the next.
        w[written++] = kReplacement;
        ++in;
        --inLeft;
        clean = false;
        cv.reset();
    }
    w[written] = 0;
    return clean;
}

Estring CodePage::fromWide(int codePage, const Westring& text) {
    Converter cv(CodePageName(codePage).text, kWide);
    Estring out;
    if (!cv.ok()) return out;
    int length = text.length();
    int room = length;
    char* b = out.buffer(room);
    int written = 0;
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.c_str()));
    size_t inLeft = static_cast<size_t>(length) * sizeof(wchar_t);
    while (inLeft > 0) {
        char* o = b + written;
        size_t outLeft = static_cast<size_t>(room - written);
        size_t r = cv.convert(&in, &inLeft, &o, &outLeft);
        int error = errno; // Growing the buffer below may change errno.
        written = static_cast<int>(o - b);
        if (r != static_cast<size_t>(-1)) break;
        if (error == E2BIG || written == room) {
            room += room / 2 + 4;
            b = out.buffer(room);
            if (error == E2BIG) continue;
        }
        // EINVAL means an incomplete input sequence; the rest of the input is dropped instead of
        // being skipped unit by unit.
        if (error == EINVAL) break; // Cannot happen with whole characters; never loop on it.
        // A character the code page lacks.
        b[written++] = '?';
        in += sizeof(wchar_t);
        inLeft -= sizeof(wchar_t);
        cv.reset();
    }
    b[written] = 0;
    return out;
}

bool CodePage::translationTable(int from, int to, unsigned char table[256]) {
    // The table starts as the identity, so bytes that fail, and every byte when a charset is
    // unknown, map to themselves.
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<unsigned char>(b);
    Converter cv(CodePageName(to).text, CodePageName(from).text);
    if (!cv.ok()) return false;
    // Byte 0 is never converted, so table[0] stays 0.
    for (int b = 1; b < 256; ++b) {
        char source = static_cast<char>(b);
        char target[8];
        char* in = &source;
        char* o = target;
        size_t inLeft = 1, outLeft = sizeof target;
        size_t r = cv.convert(&in, &inLeft, &o, &outLeft);
        if (r != static_cast<size_t>(-1) && o - target == 1)
            table[b] = static_cast<unsigned char>(target[0]);
        else
            cv.reset();
    }
    return true;
}
