#pragma once

#include "foundation/BasicString.h"

#include <cstdint>

// An 8-bit, zero-terminated string: path names handed to the system (UTF-8),
// configuration and command lines, formatted numbers.
//
// Storage, search and editing come from BasicString (see there for the
// invariant). Up to 20 bytes need no heap. Copy and assignment give a longer
// text a heap block of twice its length plus one, leaving room for the
// appends that typically follow on 8-bit text.
//
// Equality (==, !=) ignores letter case (strcasecmp); use sameAs() or compare()
// where bytes must match exactly.
class Estring : public BasicString<char, Estring, 2> {
    using Base = BasicString<char, Estring, 2>;

public:
    Estring() noexcept = default;
    // A null pointer makes an empty string.
    Estring(const char* text) : Base(text) {}
    // The first `length` bytes of text (fewer if a terminator comes first).
    Estring(const char* text, int length) : Base(text, length) {}
    Estring(const Estring& other) = default;
    Estring(Estring&& other) noexcept = default;
    ~Estring() = default;

    // `count` copies of one byte.
    static Estring filled(char c, int count);
    // printf-style formatting into a 1024-byte buffer: longer output is cut
    // after 1023 bytes.
    static Estring format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    Estring& operator=(const Estring& other) = default;
    Estring& operator=(Estring&& other) noexcept = default;
    Estring& operator=(const char* text) {
        assign(text);
        return *this;
    }
    Estring& operator=(char c) {
        assign(c);
        return *this;
    }
};

extern template class BasicString<char, Estring, 2>;

// Case-insensitive equality (strcasecmp).
bool operator==(const Estring& a, const Estring& b);
bool operator==(const Estring& a, const char* b);
bool operator==(const char* a, const Estring& b);
bool operator!=(const Estring& a, const Estring& b);
bool operator!=(const Estring& a, const char* b);
bool operator!=(const char* a, const Estring& b);

Estring operator+(const Estring& a, const Estring& b);
Estring operator+(const Estring& a, const char* b);
Estring operator+(const char* a, const Estring& b);
Estring operator+(const Estring& a, char c);
