/*
 * Works out the path that each copied or moved entry goes to, from the destination the user typed.
 * forEntry tries three rules in order. A wildcard pattern in the last component renames the entry
 * through applyPattern. A trailing slash, or an existing directory, receives the entry under its
 * own name. Otherwise the typed path is used as it stands.
 */
#include "fileops/DestinationName.h"

#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"

#include <sys/stat.h>

namespace {

bool isDirectory(const Westring& path, struct stat& status) {
    return stat(fileNameToBytes(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Compares device and inode numbers, so two different spellings of the same directory match.
bool sameFile(const struct stat& a, const Westring& path) {
    struct stat b;
    return stat(fileNameToBytes(path).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace

bool DestinationName::hasWildcards(const Westring& text) {
    return text.find(L'*') >= 0 || text.find(L'?') >= 0;
}

Westring DestinationName::applyPattern(const Westring& pattern, const Westring& name) {
    Westring out;
    int n = 0;
    const int length = name.length();
    // The loop stops once the output reaches kMaxLength. A single "*" can still add more than that
    // in one step, which the truncate after the loop cuts back.
    for (int p = 0; pattern[p] && out.length() < kMaxLength; ++p) {
        wchar_t c = pattern[p];
        if (c == L'*') {
            while (n < length && name[n] != L'.')
                out += name[n++];
        } else if (c == L'?') {
            if (n < length) out += name[n++];
        } else if (c == L'.') {
            while (n < length && name[n] != L'.')
                ++n;
            out += L'.';
            if (n < length) ++n;
        } else {
            // A literal takes the place of one character of the name.
            out += c;
            // A literal does not step over a "." in the name, so a later "." in the pattern can
            // still find it.
            if (n < length && name[n] != L'.') ++n;
        }
    }
    if (out.length() > kMaxLength) out.truncate(kMaxLength);
    return out;
}

Westring DestinationName::forEntry(const Westring& destination, const Westring& name,
                                   const Westring& sourcePath) {
    Westring last = PathName::namePart(destination);
    if (hasWildcards(last)) {
        Westring directory = PathName::directoryPart(destination);
        Westring renamed = applyPattern(last, name);
        if (directory.empty()) return renamed;
        return PathName::withTrailingSeparator(directory) + renamed;
    }
    if (destination.endsWith(L"/")) return destination + name;
    struct stat status;
    // When the destination is the source directory itself, the entry is not put inside it; the
    // typed path is returned as the new name.
    if (isDirectory(destination, status) && !sameFile(status, sourcePath))
        return PathName::withTrailingSeparator(destination) + name;
    return destination;
}
