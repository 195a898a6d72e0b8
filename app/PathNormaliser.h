#pragma once

#include "foundation/Westring.h"

// Turns a path typed by the user or given on the command line into an
// absolute path without "." and ".." components. Backslashes count as "/"; a
// component of k dots (k >= 3) climbs k - 1 levels. Used for the ini file
// argument and for paths the main loop hands to the panels.
class PathNormaliser {
public:
    // Writes the absolute form of `path` into `out`: relative paths are taken
    // from `base` (the process's current directory when base is empty).
    // Returns 0, or EINVAL for a path that climbs above the root (out is
    // then unchanged). ":" is an ordinary character ("sftp:host=..." mounts).
    static int normalise(const Westring& path, const Westring& base, Westring& out);

    // The process's current directory ("/" when it cannot be read).
    static Westring currentDirectory();
};
