/*
 * Splits and adjusts paths; splitting finds the last separator of either kind in one scan.
 */
#include "foundation/PathName.h"

namespace {

int lastSeparator(const Westring& path) {
    int found = -1;
    // The scan stops at the terminator, so found is the last '/' or '\\'.
    for (int i = 0; path[i]; ++i)
        if (PathName::isSeparator(path[i])) found = i;
    return found;
}

bool isDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

} // namespace

Westring PathName::namePart(const Westring& path) {
    int sep = lastSeparator(path);
    return sep < 0 ? path : path.substr(sep + 1);
}

Westring PathName::directoryPart(const Westring& path) {
    int sep = lastSeparator(path);
    if (sep < 0) return Westring();
    // The root keeps its separator: the directory of "/usr" is "/", not "".
    if (sep == 0) return path.left(1);
    // "C:\x" has its separator at 2 after a drive letter and colon, so it gives "C:\".
    if (sep == 2 && path[1] == L':' && isDriveLetter(path[0])) return path.left(3);
    return path.left(sep);
}

Westring PathName::withoutTrailingSeparator(const Westring& path) {
    int len = path.length();
    if (len == 0 || path[len - 1] != L'/') return path;
    // "/" is the root; "//", "///" and "a/" keep their separator too.
    if (len == 1 || (len <= 3 && path[1] == L'/')) return path;
    return path.left(len - 1);
}

Westring PathName::withTrailingSeparator(const Westring& path) {
    int len = path.length();
    if (len == 0 || path[len - 1] == L'/') return path;
    Westring result(path);
    result += L'/';
    return result;
}
