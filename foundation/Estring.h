#pragma once

#include <cstdint>

// An 8-bit, zero-terminated string: path names handed to the system (UTF-8),
// configuration and command lines, formatted numbers.
//
// Invariant: m_text points either at m_local (capacity kLocalCapacity) or at a
// heap block of m_capacity bytes owned by this object; m_text is never null and
// always holds a terminator within its capacity. Up to 20 bytes need no heap.
// The length is not cached: length() scans for the terminator, so text written
// through buffer() or operator[] is seen at once.
//
// Equality (==, !=) ignores letter case (strcasecmp); use sameAs() or compare()
// where bytes must match exactly.
//
// Positions and lengths are int; searches return -1 when nothing is found.
// Not thread-safe: a string shared between threads is guarded by its owner.
class Estring {
public:
    static constexpr unsigned kLocalCapacity = 21;

    Estring() noexcept;
    // A null pointer makes an empty string.
    Estring(const char* text);
    // The first `length` bytes of text (fewer if a terminator comes first).
    Estring(const char* text, int length);
    Estring(const Estring& other);
    Estring(Estring&& other) noexcept;
    ~Estring();

    // An empty string that can hold capacity - 1 bytes without growing.
    static Estring withCapacity(unsigned capacity);
    // `count` copies of one byte.
    static Estring filled(char c, int count);
    // printf-style formatting into a 1024-byte buffer: longer output is cut
    // after 1023 bytes.
    static Estring format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    Estring& operator=(const Estring& other);
    Estring& operator=(Estring&& other) noexcept;
    Estring& operator=(const char* text);
    Estring& operator=(char c);

    Estring& operator+=(const Estring& other);
    Estring& operator+=(const char* text);
    Estring& operator+=(char c);
    // Appends the first `length` bytes of text.
    Estring& append(const char* text, int length);

    int length() const;
    bool empty() const { return m_text[0] == 0; }
    unsigned capacity() const { return m_capacity; }
    // True while the text lives in the object itself (no heap block).
    bool isLocal() const { return m_text == m_local; }

    const char* c_str() const { return m_text; }
    const char* data() const { return m_text; }
    // No bounds check; index length() reads the terminator.
    char operator[](int index) const { return m_text[index]; }
    char& operator[](int index) { return m_text[index]; }

    // Makes room for `length` bytes, writes the terminator at `length` and
    // returns the text for the caller to fill. Existing bytes before `length`
    // are kept.
    char* buffer(int length);
    // Ensures room for capacity - 1 bytes, keeping the contents.
    void reserve(unsigned capacity);
    // Empties the string and releases any heap block.
    void clear();
    // Cuts the string to at most `length` bytes.
    void truncate(int length);

    // Search; all return -1 when absent.
    int find(char c) const;
    int findLast(char c) const;
    // Position of the n-th (1-based) occurrence of c.
    int findNth(char c, int n) const;
    // First c outside double-quoted stretches; each '"' toggles quoting and
    // never matches itself.
    int findUnquoted(char c) const;
    // First position >= from where text starts.
    int find(const char* text, int from = 0) const;
    int find(const Estring& text, int from = 0) const { return find(text.m_text, from); }
    // As find(text, from), with both sides folded through the case table.
    int findNoCase(const char* text, int from = 0) const;
    int findNoCase(const Estring& text, int from = 0) const {
        return findNoCase(text.m_text, from);
    }

    // Extraction and editing; out-of-range positions and counts are clipped.
    Estring substr(int start, int count = -1) const;
    Estring left(int count) const;
    Estring& insert(int position, const char* text);
    Estring& insert(int position, char c);
    Estring& replace(int position, int count, const char* text);
    Estring& erase(int position, int count);

    bool startsWith(const char* prefix) const;
    bool endsWith(const char* suffix) const;

    // Exact byte comparison (strcmp order).
    int compare(const char* text) const;
    bool sameAs(const Estring& other) const { return compare(other.m_text) == 0; }
    bool sameAs(const char* text) const { return compare(text) == 0; }

private:
    void assign(const char* text, int length);
    // Grows (keeping the contents) so that `length` bytes and the terminator fit.
    void grow(int length);
    void release();
    bool overlaps(const char* text) const;

    char* m_text;
    uint32_t m_capacity;
    char m_local[kLocalCapacity];
};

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
