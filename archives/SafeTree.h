#pragma once

#include "foundation/Westring.h"

// Checks on trees that an archiver wrote, whose names come from the archive.
class SafeTree {
public:
    // True when every directory from root down to the parent of
    // root/relative is a real directory, not a symbolic link, and relative
    // has no "." or ".." component: the path then stays inside root.
    static bool noLinksOnTheWay(const Westring& root, const Westring& relative);
};
