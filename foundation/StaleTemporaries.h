#pragma once

#include "foundation/Estring.h"

#include <functional>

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
    // Makes a new entry beside `path` named ".NAME.vn" + six characters,
    // after removing what a writer killed part-way left there: `make`
    // creates the entry exclusively (O_EXCL, symlink, mknod) and gives
    // EEXIST when the name is taken, and another is tried. Returns make's
    // result; `created` holds the name.
    static int createBeside(const Estring& path, Estring& created,
                            const std::function<int(const Estring&)>& make);

    // Temporaries that outlive their writer's descriptor (directories, list
    // files a command reads later): hold() locks the path this process made
    // until release(); sweep() removes every file or whole directory in
    // `directory` whose name begins with `prefix`, owned by the user, that
    // no living process holds. Where a number follows the prefix it is the
    // maker's process id (its low 16 bits), and while a process with such an
    // id lives the entry stays, since a maker may not lock. Application
    // thread.
    static void hold(const Estring& path);
    static void release(const Estring& path);
    static int sweep(const Estring& directory, const Estring& prefix);
};
