#include "foundation/Wildcard.h"

#include "foundation/CaseTable.h"

#include <cctype>
#include <string>

namespace {

uint32_t fold(wchar_t c) {
    return static_cast<uint32_t>(CaseTable::upper(c));
}
uint32_t fold(char c) {
    return static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c)));
}

// The matcher for one character type. Patterns are zero-terminated; no
// pointer ever moves past a terminator.
enum Result { NoMatch, Match, Abort };

template <class Ch> struct Matcher {
    // The ']' that closes the bracket expression opened at open, or null.
    static const Ch* closingBracket(const Ch* open) {
        for (const Ch* q = open + 1; *q; ++q)
            if (*q == Ch(']')) return q;
        return nullptr;
    }

    // The next element after q, stepping over a whole bracket expression so
    // that its commas and braces are not taken as brace syntax.
    static const Ch* skipElement(const Ch* q) {
        if (*q == Ch('[')) {
            if (const Ch* close = closingBracket(q)) return close + 1;
        }
        return q + 1;
    }

    // The '}' that closes the brace expression opened at open, or null.
    static const Ch* closingBrace(const Ch* open) {
        int depth = 0;
        for (const Ch* q = open; *q; q = skipElement(q)) {
            if (*q == Ch('{'))
                ++depth;
            else if (*q == Ch('}') && --depth == 0)
                return q;
        }
        return nullptr;
    }

    // Whether folded character c belongs to the set between begin and end
    // (the members of a bracket expression). The members are applied in
    // order, each adding to or removing from the set.
    static bool inSet(const Ch* begin, const Ch* end, uint32_t c) {
        const Ch* q = begin;
        bool result = false, adding = true;
        if (q < end && *q == Ch('^')) {
            result = true;
            adding = false;
            ++q;
        }
        bool havePrevious = false;
        uint32_t previous = 0;
        while (q < end) {
            if (*q == Ch('^')) {
                adding = !adding;
                ++q;
            } else if (*q == Ch('-') && q + 1 == end && havePrevious) {
                if (c >= previous && c <= 255) result = adding;
                ++q;
            } else if (q + 2 < end && q[1] == Ch('-')) {
                uint32_t first = fold(q[0]), last = fold(q[2]);
                if (c >= first && c <= last) result = adding;
                previous = last;
                havePrevious = true;
                q += 3;
            } else {
                previous = fold(*q);
                havePrevious = true;
                if (c == previous) result = adding;
                ++q;
            }
        }
        return result;
    }

    // Matches the alternative [begin, end) followed by rest. Short patterns
    // are joined on the stack: this runs at every position a '*' tries.
    static Result matchAlternative(const Ch* begin, const Ch* end, const Ch* rest, const Ch* name) {
        size_t head = static_cast<size_t>(end - begin);
        size_t tail = std::char_traits<Ch>::length(rest);
        Ch local[128];
        if (head + tail < sizeof local / sizeof local[0]) {
            std::char_traits<Ch>::copy(local, begin, head);
            std::char_traits<Ch>::copy(local + head, rest, tail + 1);
            return match(local, name);
        }
        std::basic_string<Ch> joined(begin, end);
        joined += rest;
        return match(joined.c_str(), name);
    }

    // Tries each alternative of the brace expression (open, close) followed
    // by the rest of the pattern. Abort only when every alternative ran out
    // of name, so an enclosing '*' never gives up too early.
    static Result matchBrace(const Ch* open, const Ch* close, const Ch* name) {
        const Ch* rest = close + 1;
        const Ch* start = open + 1;
        int depth = 0;
        Result result = Abort;
        for (const Ch* q = start; q <= close; q = skipElement(q)) {
            if (*q == Ch('{')) {
                ++depth;
                continue;
            }
            if (*q == Ch('}') && q != close) {
                --depth;
                continue;
            }
            if ((*q == Ch(',') && depth == 0) || q == close) {
                Result r = matchAlternative(start, q, rest, name);
                if (r == Match) return Match;
                if (r == NoMatch) result = NoMatch;
                start = q + 1;
            }
        }
        return result;
    }

    static Result matchStar(const Ch* p, const Ch* name) {
        while (*p == Ch('*'))
            ++p;
        if (!*p) return Match;
        for (const Ch* s = name;; ++s) {
            Result r = match(p, s);
            if (r != NoMatch) return r;
            if (!*s) return Abort;
        }
    }

    // Abort means the name ran out before the pattern: the same pattern
    // cannot match any shorter tail either, which keeps patterns with many
    // stars from trying every split of the name.
    static Result match(const Ch* p, const Ch* n) {
        for (;;) {
            switch (*p) {
            case Ch(0):
                return *n == 0 ? Match : NoMatch;
            case Ch('*'):
                return matchStar(p, n);
            case Ch('?'):
                if (!*n) return Abort;
                ++p;
                ++n;
                continue;
            case Ch('['):
                if (const Ch* close = closingBracket(p)) {
                    if (!*n) return Abort;
                    if (!inSet(p + 1, close, fold(*n))) return NoMatch;
                    p = close + 1;
                    ++n;
                    continue;
                }
                break;
            case Ch('{'):
                if (const Ch* close = closingBrace(p)) return matchBrace(p, close, n);
                break;
            default:
                break;
            }
            if (!*n) return Abort;
            if (fold(*p) != fold(*n)) return NoMatch;
            ++p;
            ++n;
        }
    }
};

} // namespace

bool Wildcard::match(const wchar_t* pattern, const wchar_t* name) {
    return Matcher<wchar_t>::match(pattern ? pattern : L"", name ? name : L"") == Match;
}

bool Wildcard::match(const char* pattern, const char* name) {
    return Matcher<char>::match(pattern ? pattern : "", name ? name : "") == Match;
}
