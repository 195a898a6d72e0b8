/*
 * Walks an archive-relative path component by component below a root, using lstat so a symbolic
 * link is seen as itself, and rejects "..", a missing entry or any non-directory before the last
 * component.
 */
#include "archives/SafeTree.h"

#include "foundation/FileNameCodec.h"

#include <sys/stat.h>

bool SafeTree::noLinksOnTheWay(const Westring& root, const Westring& relative) {
    Westring path = root;
    int start = 0;
    int length = relative.length();
    // i runs to length inclusive so the final component is handled too; "a//./b" yields the parts
    // a, empty, dot and b.
    for (int i = 0; i <= length; ++i) {
        if (i < length && relative[i] != L'/') continue;
        Westring part = relative.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part.sameAs(L".")) {
            // "./" in front of members stored that way, or a doubled "/".
            continue;
        }
        if (part.sameAs(L"..")) return false;
        path += L"/";
        path += part;
        if (i >= length) return true; // the member itself may be anything
        struct stat status {};
        if (lstat(FileNameCodec::toBytes(path).c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return false;
    }
    return true;
}
