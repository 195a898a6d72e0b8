#pragma once

#include "foundation/Estring.h"

// Makes written data durable before something that depends on it happens
// (a move deletes its source only once the copy is synced). Tests may watch
// or fail each sync through a hook.
class FileSync {
public:
    // Called with the path being synced (the file's name, or the directory's);
    // a non-zero errno value fails the sync without syncing.
    using Hook = int (*)(const char* path);

    // fsync of an open file; `path` names it for the hook. 0 or errno.
    static int file(int fd, const char* path);
    // fsync of the directory that holds `path`, which makes its new name
    // durable. File systems that cannot sync a directory count as synced.
    static int directoryOf(const Estring& path);

    static void setHook(Hook hook);
};
