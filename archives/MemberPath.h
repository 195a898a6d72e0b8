#pragma once

#include <string>

// A member's stored path made safe and split for the store. Stored paths are
// outside input: "\" counts as "/", a leading "./" (or a path ".") only sets
// the dot-prefixed mark, and the components that could lead a later step out
// of its directory (".." and the empty components of a leading, doubled or
// embedded "/") are dropped, which marks the member as renamed. "." inside
// the path means nothing and is dropped too. A trailing "/" marks a
// directory.
struct MemberPath {
    std::wstring directory; // components before the last, joined by "/"
    std::wstring name;      // last component
    bool dotPrefixed = false;
    bool renamed = false;
    bool trailingSlash = false;

    // False when nothing of the path is left (for example "./" or "/"): such
    // a member has no place in a directory tree and is not listed.
    bool parse(const wchar_t* path, size_t length);
};
