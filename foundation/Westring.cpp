/*
 * Converts wide strings to and from UTF-8 or Latin-1 through Utf8, and adds wide-string helpers
 * for trimming, in-place case change, comparison and concatenation. Equality here ignores case, so
 * "Abc" == "aBC" holds.
 */
#include "foundation/Westring.h"

#include "foundation/CaseTable.h"
#include "foundation/Utf8.h"

#include <cwchar>
#include <cwctype>

Westring Westring::fromUtf8(const char* text) {
    Westring s;
    // Decoding never fails and its validity result is dropped, so invalid bytes still come out as
    // characters.
    Utf8::decode(text, s);
    return s;
}

Westring Westring::fromUtf8(const Estring& text) {
    return fromUtf8(text.c_str());
}

Westring Westring::fromLatin1(const char* text) {
    return Utf8::widen(text);
}

Estring Westring::toUtf8() const {
    return Utf8::encode(c_str());
}

Westring Westring::trimmed() const {
    int start = 0, end = length();
    // Only spaces and tabs are blank; an all-blank string trims to empty once start meets end.
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (start < end && blank((*this)[start]))
        ++start;
    while (end > start && blank((*this)[end - 1]))
        --end;
    return substr(start, end - start);
}

Westring& Westring::toLower() {
    Westring& s = *this;
    // Stops at the first zero character; lowering uses the C library, while toUpper uses
    // CaseTable.
    for (int i = 0; s[i]; ++i)
        s[i] = static_cast<wchar_t>(towlower(static_cast<wint_t>(s[i])));
    return *this;
}

Westring& Westring::toUpper() {
    Westring& s = *this;
    for (int i = 0; s[i]; ++i)
        s[i] = CaseTable::upper(s[i]);
    return *this;
}

bool operator==(const Westring& a, const Westring& b) {
    return wcscasecmp(a.c_str(), b.c_str()) == 0;
}
bool operator==(const Westring& a, const wchar_t* b) {
    // A null pointer compares as the empty string.
    return wcscasecmp(a.c_str(), b ? b : L"") == 0;
}
bool operator==(const wchar_t* a, const Westring& b) {
    return b == a;
}
bool operator!=(const Westring& a, const Westring& b) {
    return !(a == b);
}
bool operator!=(const Westring& a, const wchar_t* b) {
    return !(a == b);
}
bool operator!=(const wchar_t* a, const Westring& b) {
    return !(b == a);
}

Westring operator+(const Westring& a, const Westring& b) {
    return Westring::concat(a.c_str(), b.c_str());
}
Westring operator+(const Westring& a, const wchar_t* b) {
    return Westring::concat(a.c_str(), b);
}
Westring operator+(const wchar_t* a, const Westring& b) {
    return Westring::concat(a, b.c_str());
}
Westring operator+(const Westring& a, wchar_t c) {
    // Turns the character into a one-character zero-terminated string for concat.
    wchar_t one[2] = {c, 0};
    return Westring::concat(a.c_str(), one);
}
