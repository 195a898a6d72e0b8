/*
 * Provides the zero-terminated string routines both string classes share, as static members of one
 * template instantiated per character type. Lengths and indexes are int, capacities are uint32_t
 * counts of characters, searches return -1 when nothing is found, and a failed allocation aborts
 * rather than returning null.
 */
#pragma once

// Storage and search routines shared by Westring and Estring, written once
// for both character types. Internal to the two string classes.

#include "foundation/CaseTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <class Ch> struct StringAlgorithms {
    static int length(const Ch* text) {
        const Ch* p = text;
        while (*p)
            ++p;
        return static_cast<int>(p - text);
    }

    // Length of text, but at most `limit` characters.
    static int boundedLength(const Ch* text, int limit) {
        int n = 0;
        while (n < limit && text[n])
            ++n;
        return n;
    }

    // capacity counts characters, not bytes.
    static Ch* allocate(uint32_t capacity) {
        void* p = std::malloc(static_cast<size_t>(capacity) * sizeof(Ch));
        if (!p) std::abort(); // Out of memory: nothing sensible is left to do.
        return static_cast<Ch*>(p);
    }

    static Ch* reallocate(Ch* old, uint32_t capacity) {
        void* p = std::realloc(old, static_cast<size_t>(capacity) * sizeof(Ch));
        if (!p) std::abort();
        return static_cast<Ch*>(p);
    }

    static void copy(Ch* to, const Ch* from, int count) {
        // Uses memmove, so overlapping ranges are allowed; a count of zero or less copies nothing.
        if (count > 0) std::memmove(to, from, static_cast<size_t>(count) * sizeof(Ch));
    }

    static bool within(const Ch* p, const Ch* begin, uint32_t capacity) {
        auto x = reinterpret_cast<uintptr_t>(p);
        auto b = reinterpret_cast<uintptr_t>(begin);
        // True when p points into the capacity characters starting at begin, end excluded.
        return x >= b && x < b + capacity * sizeof(Ch);
    }

    static int find(const Ch* text, Ch c) {
        for (const Ch* p = text; *p; ++p)
            if (*p == c) return static_cast<int>(p - text);
        return -1;
    }

    static int findLast(const Ch* text, Ch c) {
        int found = -1;
        for (const Ch* p = text; *p; ++p)
            if (*p == c) found = static_cast<int>(p - text);
        return found;
    }

    static int findNth(const Ch* text, Ch c, int n) {
        if (n <= 0) return -1;
        for (const Ch* p = text; *p; ++p)
            if (*p == c && --n == 0) return static_cast<int>(p - text);
        return -1;
    }

    static int findUnquoted(const Ch* text, Ch c) {
        bool quoted = false;
        for (const Ch* p = text; *p; ++p) {
            // Each double quote toggles the state; e.g. in a"b,c",d the comma inside quotes is
            // skipped and index 6 is returned.
            if (*p == Ch('"'))
                quoted = !quoted;
            else if (*p == c && !quoted)
                return static_cast<int>(p - text);
        }
        return -1;
    }

    // Folds one character for the case-insensitive search; 8-bit text is
    // folded as the byte value.
    static uint32_t fold(Ch c) {
        // Bytes go through unsigned char, so a byte above 0x7F never becomes a negative index.
        uint32_t v = sizeof(Ch) == 1 ? static_cast<unsigned char>(c) : static_cast<uint32_t>(c);
        return v < CaseTable::kFoldLimit ? CaseTable::table()[v] : v;
    }

    template <bool noCase> static int findText(const Ch* text, const Ch* needle, int from) {
        int len = length(text);
        if (from < 0) from = 0;
        // A negative start is taken as 0; a start past the end finds nothing, and an empty or null
        // needle matches at the start.
        if (from > len) return -1;
        if (!needle || !*needle) return from;
        for (const Ch* start = text + from; *start; ++start) {
            const Ch* a = start;
            const Ch* b = needle;
            while (*a && *b && (noCase ? fold(*a) == fold(*b) : *a == *b)) {
                ++a;
                ++b;
            }
            if (!*b) return static_cast<int>(start - text);
            if (!*a) return -1; // The rest of the text is shorter than the needle.
        }
        return -1;
    }

    static int compare(const Ch* a, const Ch* b) {
        // A null b compares as the empty string; a must not be null.
        if (!b) b = emptyText();
        using U = typename std::conditional<sizeof(Ch) == 1, unsigned char, uint32_t>::type;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        // Compared unsigned, so characters above 0x7F sort after ASCII ones.
        U x = static_cast<U>(*a), y = static_cast<U>(*b);
        return x < y ? -1 : x > y ? 1 : 0;
    }

    static bool startsWith(const Ch* text, const Ch* prefix) {
        if (!prefix) return true;
        // A text shorter than the prefix fails at its terminator, which differs from the prefix
        // character.
        while (*prefix)
            if (*text++ != *prefix++) return false;
        return true;
    }

    static bool endsWith(const Ch* text, const Ch* suffix) {
        if (!suffix) return true;
        int n = length(text), m = length(suffix);
        return m <= n && compare(text + n - m, suffix) == 0;
    }

    // Clips a (start, count) range to a text of length len; count < 0 means
    // "to the end".
    static void clip(int len, int& start, int& count) {
        if (start < 0) start = 0;
        if (start > len) start = len;
        // E.g. with len 5, start 3 and count 10 gives count 2, and start 7 becomes 5 with count 0.
        if (count < 0 || count > len - start) count = len - start;
    }

    static const Ch* emptyText() {
        // One shared zero character, so callers can point at empty text without allocating.
        static const Ch empty[1] = {0};
        return empty;
    }
};
