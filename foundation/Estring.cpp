/*
 * Adds helpers and free operators for Estring: filled strings, printf-style formatting,
 * case-insensitive equality through strcasecmp, and concatenation through concat, which sizes its
 * result exactly.
 */
#include "foundation/Estring.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

Estring Estring::filled(char c, int count) {
    Estring s;
    if (count <= 0 || c == 0) return s;
    // buffer(count) also writes the terminator at count, so the string holds exactly count copies
    // of c.
    std::memset(s.buffer(count), c, static_cast<size_t>(count));
    return s;
}

Estring Estring::format(const char* fmt, ...) {
    // Output longer than 1023 characters is cut off; an encoding error from vsnprintf gives the
    // empty string.
    char text[1024];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (n < 0) text[0] = 0;
    return Estring(text);
}

bool operator==(const Estring& a, const Estring& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}
bool operator==(const Estring& a, const char* b) {
    // A null b compares as the empty string.
    return strcasecmp(a.c_str(), b ? b : "") == 0;
}
bool operator==(const char* a, const Estring& b) {
    return b == a;
}
bool operator!=(const Estring& a, const Estring& b) {
    return !(a == b);
}
bool operator!=(const Estring& a, const char* b) {
    return !(a == b);
}
bool operator!=(const char* a, const Estring& b) {
    return !(b == a);
}

Estring operator+(const Estring& a, const Estring& b) {
    return Estring::concat(a.c_str(), b.c_str());
}
Estring operator+(const Estring& a, const char* b) {
    return Estring::concat(a.c_str(), b);
}
Estring operator+(const char* a, const Estring& b) {
    return Estring::concat(a, b.c_str());
}
Estring operator+(const Estring& a, char c) {
    // When c is 0, one is empty and a is returned unchanged.
    char one[2] = {c, 0};
    return Estring::concat(a.c_str(), one);
}
