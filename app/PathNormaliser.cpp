/*
 * Builds an absolute path by pushing components onto a stack: first those of the base, for
 * relative paths only, then those of the path, where a dot-only component pops entries. The stack
 * is then joined with "/". A climb above the root stops with EINVAL before out is written.
 */
#include "app/PathNormaliser.h"

#include "foundation/FileNameCodec.h"

#include <cerrno>
#include <climits>
#include <unistd.h>
#include <vector>

namespace {

// Appends the components of `text` (separated by "/") to `parts`, resolving
// dot components. False when a component climbs above the root.
bool addComponents(const Westring& text, std::vector<Westring>& parts) {
    int length = text.length();
    int start = 0;
    // Using <= lets the text after the last "/" be read as a component. Empty components from "//"
    // or a trailing "/" are skipped. Example: "a/b/.../c" pushes a and b, "..." pops both, and c
    // leaves [c].
    while (start <= length) {
        int end = start;
        while (end < length && text[end] != L'/')
            ++end;
        Westring part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        int dots = 0;
        while (dots < part.length() && part[dots] == L'.')
            ++dots;
        // Parts such as ".x" or "a." are kept as names. A lone "." loops zero times below and is
        // dropped.
        if (dots != part.length() || dots == 0) {
            parts.push_back(part);
            continue;
        }
        // "." stays, ".." climbs one level, k dots climb k - 1.
        for (int up = dots - 1; up > 0; --up) {
            if (parts.empty()) return false;
            parts.pop_back();
        }
    }
    return true;
}

} // namespace

Westring PathNormaliser::currentDirectory() {
    char buffer[PATH_MAX];
    // When getcwd fails, for example on a path longer than PATH_MAX, the result is "/".
    if (!getcwd(buffer, sizeof buffer)) return Westring(L"/");
    return fileNameToWide(buffer);
}

int PathNormaliser::normalise(const Westring& path, const Westring& base, Westring& out) {
    Westring text = path;
    for (int i = 0; i < text.length(); ++i)
        if (text[i] == L'\\') text[i] = L'/';

    std::vector<Westring> parts;
    if (text[0] != L'/') {
        Westring from = base.empty() ? currentDirectory() : base;
        for (int i = 0; i < from.length(); ++i)
            if (from[i] == L'\\') from[i] = L'/';
        if (!addComponents(from, parts)) return EINVAL;
    }
    if (!addComponents(text, parts)) return EINVAL;

    Westring result;
    for (const Westring& part : parts) {
        result += L'/';
        result += part;
    }
    // Example: "../x" against base "/a/b" yields "/a/x". A path that resolves to no components
    // gives "/".
    out = result.empty() ? Westring(L"/") : result;
    return 0;
}
