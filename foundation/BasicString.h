#pragma once

#include <cstdint>

// The storage and the operations that Westring and Estring share, written
// once over the character type. Derived is the string class itself, so every
// operation takes and returns the class's own type; the two classes add
// their constructors, conversions and case rules.
//
// Invariant: m_text points either at m_local (capacity kLocalCapacity) or at a
// heap block of m_capacity characters owned by this object; m_text is never
// null and always holds a terminator within its capacity. The length is not
// cached: length() scans for the terminator, so text written through buffer()
// or operator[] is seen at once.
//
// Two sizing rules:
// - copy and assignment of a text of n > 20 characters take a heap block of
//   AssignFactor * n + 1 characters (1 for wide text, which is mostly
//   assigned once; 2 for 8-bit text, which is mostly appended to next);
// - append and insert grow a full string to needed + needed / 4 + 1, so
//   building a string one character at a time stays linear.
//
// Positions and lengths are int; searches return -1 when nothing is found.
// A length that cannot be held in an int is treated like exhausted memory.
// Not thread-safe: a string shared between threads is guarded by its owner.
template <class Ch, class Derived, unsigned AssignFactor> class BasicString {
public:
    static constexpr unsigned kLocalCapacity = 21;

    // An empty string that can hold capacity - 1 characters without growing.
    static Derived withCapacity(unsigned capacity);
    // A new string holding a followed by b (null counts as empty), sized to
    // fit exactly.
    static Derived concat(const Ch* a, const Ch* b);

    Derived& operator+=(const Derived& other);
    Derived& operator+=(const Ch* text);
    Derived& operator+=(Ch c);
    // Appends the first `length` characters of text.
    Derived& append(const Ch* text, int length);

    int length() const;
    bool empty() const { return m_text[0] == 0; }
    unsigned capacity() const { return m_capacity; }
    // True while the text lives in the object itself (no heap block).
    bool isLocal() const { return m_text == m_local; }

    const Ch* c_str() const { return m_text; }
    const Ch* data() const { return m_text; }
    // No bounds check; index length() reads the terminator.
    Ch operator[](int index) const { return m_text[index]; }
    Ch& operator[](int index) { return m_text[index]; }

    // Makes room for `length` characters, writes the terminator at `length`
    // and returns the text for the caller to fill. Existing characters before
    // `length` are kept.
    Ch* buffer(int length);
    // Ensures room for capacity - 1 characters, keeping the contents.
    void reserve(unsigned capacity);
    // Empties the string and releases any heap block.
    void clear();
    // Cuts the string to at most `length` characters.
    void truncate(int length);

    // Search; all return -1 when absent.
    int find(Ch c) const;
    int findLast(Ch c) const;
    // Position of the n-th (1-based) occurrence of c.
    int findNth(Ch c, int n) const;
    // First c outside double-quoted stretches; each '"' toggles quoting and
    // never matches itself.
    int findUnquoted(Ch c) const;
    // First position >= from where text starts.
    int find(const Ch* text, int from = 0) const;
    int find(const Derived& text, int from = 0) const { return find(text.c_str(), from); }
    // As find(text, from), with both sides folded through the case table.
    int findNoCase(const Ch* text, int from = 0) const;
    int findNoCase(const Derived& text, int from = 0) const {
        return findNoCase(text.c_str(), from);
    }

    // Extraction and editing; out-of-range positions and counts are clipped.
    Derived substr(int start, int count = -1) const;
    Derived left(int count) const;
    Derived& insert(int position, const Ch* text);
    Derived& insert(int position, Ch c);
    Derived& replace(int position, int count, const Ch* text);
    Derived& erase(int position, int count);

    bool startsWith(const Ch* prefix) const;
    bool endsWith(const Ch* suffix) const;

    // Exact comparison by character value (unsigned).
    int compare(const Ch* text) const;
    int compare(const Derived& other) const { return compare(other.c_str()); }
    bool sameAs(const Derived& other) const { return compare(other.c_str()) == 0; }
    bool sameAs(const Ch* text) const { return compare(text) == 0; }

protected:
    BasicString() noexcept : m_text(m_local), m_capacity(kLocalCapacity) { m_local[0] = 0; }
    // A null text makes an empty string.
    explicit BasicString(const Ch* text);
    // The first `length` characters of text (fewer if a terminator comes first).
    BasicString(const Ch* text, int length);
    BasicString(const BasicString& other);
    BasicString(BasicString&& other) noexcept;
    ~BasicString() { release(); }
    BasicString& operator=(const BasicString& other);
    BasicString& operator=(BasicString&& other) noexcept;

    // Replaces the contents with text (null empties the string) or with one
    // character (0 empties it).
    void assign(const Ch* text);
    void assign(Ch c);

private:
    void assign(const Ch* text, int length);
    // Grows (keeping the contents) so that `length` characters and the
    // terminator fit.
    void grow(int64_t length);
    static void checkLength(int64_t length);
    void release();
    bool overlaps(const Ch* text) const;
    Derived& self() { return static_cast<Derived&>(*this); }

    Ch* m_text;
    uint32_t m_capacity;
    Ch m_local[kLocalCapacity];
};
