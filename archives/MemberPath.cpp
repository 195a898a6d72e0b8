/*
 * Splits a stored path into directory and name in one pass over its separators, dropping unsafe
 * components and setting the marks.
 */
#include "archives/MemberPath.h"

bool MemberPath::parse(const wchar_t* path, size_t length) {
    directory.clear();
    name.clear();
    dotPrefixed = renamed = trailingSlash = false;
    // Example: "./a//b/" gives dotPrefixed, renamed (for the empty part between a and b),
    // directory "a", name "b" and trailingSlash.
    size_t start = 0;
    bool first = true;
    // Running up to i == length handles the last component at the end of the text.
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && path[i] != L'/' && path[i] != L'\\') continue;
        size_t size = i - start;
        const wchar_t* part = path + start;
        bool last = i >= length;
        start = i + 1;
        if (size == 0) {
            // Only the end of "a/" (or of "") is harmless.
            if (last)
                trailingSlash = !first;
            else
                renamed = true;
        } else if (size == 1 && part[0] == L'.') {
            if (first) dotPrefixed = true;
            if (last && !first) trailingSlash = true;
        } else if (size == 2 && part[0] == L'.' && part[1] == L'.') {
            renamed = true;
        } else {
            if (!name.empty()) {
                if (!directory.empty()) directory += L'/';
                directory += name;
            }
            name.assign(part, size);
        }
        first = false;
    }
    return !name.empty();
}
