#pragma once

#include "foundation/Estring.h"

// Temporary files that a save writes beside the file it replaces (named
// prefix + six mkstemp characters). A save holds an exclusive flock on its
// temporary while it writes; a program killed part-way leaves the file but
// not the lock, so the next save finds the leftovers it may remove.
class StaleTemporaries {
public:
    // Locks a temporary just made, so no other save takes it for a leftover.
    static void claim(int fd);
    // Removes every regular file in `directory` named prefix + six
    // characters that no living save holds. Returns how many went.
    static int remove(const Estring& directory, const Estring& prefix);
};
