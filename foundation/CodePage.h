#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

// Conversion between numbered single-byte code pages and wide text through
// iconv, with the character set named "CP<n>" (CP850, CP1251, ...).
class CodePage {
public:
    // Shown in place of a byte the code page cannot convert.
    static constexpr wchar_t kReplacement = 0x2302;

    // Converts `length` bytes of text in code page `codePage` to out, one
    // character per byte. Returns true when every byte converted; rejected
    // bytes become kReplacement. When the code page is unknown, out is empty
    // and the result is false.
    static bool toWide(int codePage, const char* text, int length, Westring& out);
    static bool toWide(int codePage, const Estring& text, Westring& out) {
        return toWide(codePage, text.c_str(), text.length(), out);
    }
    // Converts wide text to code page `codePage`; characters the code page
    // lacks become '?'. An unknown code page gives the empty string.
    static Estring fromWide(int codePage, const Westring& text);
    // Fills table[b] with byte b converted from code page `from` to code page
    // `to`. Bytes that cannot be converted, and all bytes when a code page is
    // unknown, map to themselves; table[0] is 0. Returns false when a code
    // page is unknown.
    static bool translationTable(int from, int to, unsigned char table[256]);
};
