#pragma once

#include "foundation/Estring.h"

#include <cstdint>

// A wide, zero-terminated string of 32-bit characters (Unicode code points):
// everything the user sees, file names included.
//
// Invariant: m_text points either at m_local (capacity kLocalCapacity) or at a
// heap block of m_capacity characters owned by this object; m_text is never
// null and always holds a terminator within its capacity. Up to 20 characters
// need no heap, which covers most file names and field values. Growth by
// append or insert over-allocates by a quarter, so building a string one
// character at a time stays linear. The length is not cached.
//
// Equality (==, !=) ignores letter case (wcscasecmp); use sameAs() or
// compare() where names must match exactly.
//
// Conversions: fromUtf8()/toUtf8() are for text (invalid bytes are read as
// Latin-1). File names coming from or going to the system must go through
// FileNameCodec, which keeps names that are not valid UTF-8 intact.
//
// Positions and lengths are int; searches return -1 when nothing is found.
// Not thread-safe: a string shared between threads is guarded by its owner.
class Westring {
public:
    static constexpr unsigned kLocalCapacity = 21;

    Westring() noexcept;
    // A null pointer makes an empty string.
    Westring(const wchar_t* text);
    // The first `length` characters of text (fewer if a terminator comes first).
    Westring(const wchar_t* text, int length);
    Westring(const Westring& other);
    Westring(Westring&& other) noexcept;
    ~Westring();

    // An empty string that can hold capacity - 1 characters without growing.
    static Westring withCapacity(unsigned capacity);
    // Decodes UTF-8 text; invalid bytes become the characters of the same
    // value. Use Utf8::decode to learn whether the text was valid.
    static Westring fromUtf8(const char* text);
    static Westring fromUtf8(const Estring& text);
    // Each byte becomes the character of the same value (for ASCII text).
    static Westring fromLatin1(const char* text);
    // UTF-8 encoding of the whole string.
    Estring toUtf8() const;

    Westring& operator=(const Westring& other);
    Westring& operator=(Westring&& other) noexcept;
    Westring& operator=(const wchar_t* text);
    Westring& operator=(wchar_t c);

    Westring& operator+=(const Westring& other);
    Westring& operator+=(const wchar_t* text);
    Westring& operator+=(wchar_t c);
    // An 8-bit character (typically an ASCII separator such as '/') is
    // widened as an unsigned byte, so 0xE9 appends U+00E9.
    Westring& operator+=(char c);
    // Appends the first `length` characters of text.
    Westring& append(const wchar_t* text, int length);

    int length() const;
    bool empty() const { return m_text[0] == 0; }
    unsigned capacity() const { return m_capacity; }
    // True while the text lives in the object itself (no heap block).
    bool isLocal() const { return m_text == m_local; }

    const wchar_t* c_str() const { return m_text; }
    const wchar_t* data() const { return m_text; }
    // No bounds check; index length() reads the terminator.
    wchar_t operator[](int index) const { return m_text[index]; }
    wchar_t& operator[](int index) { return m_text[index]; }

    // Makes room for `length` characters, writes the terminator at `length`
    // and returns the text for the caller to fill. Existing characters before
    // `length` are kept.
    wchar_t* buffer(int length);
    // Ensures room for capacity - 1 characters, keeping the contents.
    void reserve(unsigned capacity);
    // Empties the string and releases any heap block.
    void clear();
    // Cuts the string to at most `length` characters.
    void truncate(int length);

    // Search; all return -1 when absent.
    int find(wchar_t c) const;
    int findLast(wchar_t c) const;
    // Position of the n-th (1-based) occurrence of c.
    int findNth(wchar_t c, int n) const;
    // First c outside double-quoted stretches; each '"' toggles quoting and
    // never matches itself.
    int findUnquoted(wchar_t c) const;
    // First position >= from where text starts.
    int find(const wchar_t* text, int from = 0) const;
    int find(const Westring& text, int from = 0) const { return find(text.m_text, from); }
    // As find(text, from), with both sides folded through the case table.
    int findNoCase(const wchar_t* text, int from = 0) const;
    int findNoCase(const Westring& text, int from = 0) const {
        return findNoCase(text.m_text, from);
    }

    // Extraction and editing; out-of-range positions and counts are clipped.
    Westring substr(int start, int count = -1) const;
    Westring left(int count) const;
    Westring& insert(int position, const wchar_t* text);
    Westring& insert(int position, wchar_t c);
    Westring& replace(int position, int count, const wchar_t* text);
    Westring& erase(int position, int count);

    // In-place case conversion: toLower() with towlower (current locale),
    // toUpper() through the case table.
    Westring& toLower();
    Westring& toUpper();

    bool startsWith(const wchar_t* prefix) const;
    bool endsWith(const wchar_t* suffix) const;

    // Exact comparison by code point (wcscmp order).
    int compare(const wchar_t* text) const;
    int compare(const Westring& other) const { return compare(other.m_text); }
    bool sameAs(const Westring& other) const { return compare(other.m_text) == 0; }
    bool sameAs(const wchar_t* text) const { return compare(text) == 0; }

private:
    void assign(const wchar_t* text, int length);
    // Grows (keeping the contents) so that `length` characters and the
    // terminator fit.
    void grow(int length);
    void release();
    bool overlaps(const wchar_t* text) const;

    wchar_t* m_text;
    uint32_t m_capacity;
    wchar_t m_local[kLocalCapacity];
};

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
