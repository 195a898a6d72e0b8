#pragma once

#include "foundation/BasicString.h"
#include "foundation/Estring.h"

#include <cstdint>

// A wide, zero-terminated string of 32-bit characters (Unicode code points):
// everything the user sees, file names included.
//
// Storage, search and editing come from BasicString (see there for the
// invariant). Up to 20 characters need no heap, which covers most file names
// and field values. Copy and assignment size a heap block to the text
// exactly (n + 1); growth by append or insert over-allocates by a quarter,
// so building a string one character at a time stays linear.
//
// Equality (==, !=) ignores letter case (wcscasecmp); use sameAs() or
// compare() where names must match exactly.
//
// Conversions: fromUtf8()/toUtf8() are for text (invalid bytes are read as
// Latin-1). File names coming from or going to the system must go through
// FileNameCodec, which keeps names that are not valid UTF-8 intact.
class Westring : public BasicString<wchar_t, Westring, 1> {
    using Base = BasicString<wchar_t, Westring, 1>;

public:
    Westring() noexcept = default;
    // A null pointer makes an empty string.
    Westring(const wchar_t* text) : Base(text) {}
    // The first `length` characters of text (fewer if a terminator comes first).
    Westring(const wchar_t* text, int length) : Base(text, length) {}
    Westring(const Westring& other) = default;
    Westring(Westring&& other) noexcept = default;
    ~Westring() = default;

    // Decodes UTF-8 text; invalid bytes become the characters of the same
    // value. Use Utf8::decode to learn whether the text was valid.
    static Westring fromUtf8(const char* text);
    static Westring fromUtf8(const Estring& text);
    // Each byte becomes the character of the same value (for ASCII text).
    static Westring fromLatin1(const char* text);
    // UTF-8 encoding of the whole string.
    Estring toUtf8() const;

    Westring& operator=(const Westring& other) = default;
    Westring& operator=(Westring&& other) noexcept = default;
    Westring& operator=(const wchar_t* text) {
        assign(text);
        return *this;
    }
    Westring& operator=(wchar_t c) {
        assign(c);
        return *this;
    }

    using Base::operator+=;
    // An 8-bit character (typically an ASCII separator such as '/') is
    // widened as an unsigned byte, so 0xE9 appends U+00E9.
    Westring& operator+=(char c) {
        return *this += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }

    // In-place case conversion: toLower() with towlower (current locale),
    // toUpper() through the case table.
    // A copy without the spaces and tabs at either end (typed names and commands).
    Westring trimmed() const;

    Westring& toLower();
    Westring& toUpper();
};

extern template class BasicString<wchar_t, Westring, 1>;

// Case-insensitive equality (wcscasecmp).
bool operator==(const Westring& a, const Westring& b);
bool operator==(const Westring& a, const wchar_t* b);
bool operator==(const wchar_t* a, const Westring& b);
bool operator!=(const Westring& a, const Westring& b);
bool operator!=(const Westring& a, const wchar_t* b);
bool operator!=(const wchar_t* a, const Westring& b);

Westring operator+(const Westring& a, const Westring& b);
Westring operator+(const Westring& a, const wchar_t* b);
Westring operator+(const wchar_t* a, const Westring& b);
Westring operator+(const Westring& a, wchar_t c);
