#pragma once

#include "foundation/Westring.h"

// Temporary directories and list files of the archive operations. Each is
// made in one atomic step (mkdir, or open with O_EXCL), private to the user
// (0700, 0600), under the first free name "VN#<pid>.<n>". The process
// remembers what it made until the maker removes it, and removeAll() takes
// away what is left at exit.
class ArchiveTemp {
public:
    // $TMP, else $TEMP, else "/tmp".
    static Westring directory();
    // A new private directory in `parent`; 0 or errno.
    static int makeDirectory(const Westring& parent, Westring& path);
    // A new private file in directory(), open for writing in `fd`; 0 or errno.
    static int makeFile(Westring& path, int& fd);
    // Removes a file or a whole tree that this process made (links inside
    // are removed, never followed) and forgets it.
    static int remove(const Westring& path);
    // Removes everything made and not yet removed.
    static void removeAll();
    // Removes what processes killed before their removeAll() left in
    // directory(): each entry is locked while its maker lives.
    static void removeStale();
    // Remembers a temporary file another module made, for removeAll().
    static void adopt(const Westring& path);

private:
    static Westring nextName(const Westring& parent);
};
