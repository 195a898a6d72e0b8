#pragma once

#include "foundation/Estring.h"
#include "foundation/StdFile.h"
#include "foundation/TObjectStore.h"
#include "foundation/Westring.h"

#include <sys/types.h>
#include <vector>

// The files of a rules file being read: the file named first and the ones it
// includes, the innermost last. Lines come from the innermost file; at its
// end it is closed and reading goes on in the one that included it.
class CIniStack {
public:
    // Lines longer than this are read in pieces.
    static constexpr int kLineLimit = 1024;
    // Includes nest at most this deep, so a file that includes itself ends.
    static constexpr int kMaxDepth = 16;

    // Opens a file and reads on in it; an errno value when it cannot be
    // opened (ELOOP when it is being read already or the nesting is too
    // deep, EISDIR for a directory, EINVAL for anything else that is no
    // plain file).
    int push(const Westring& path);
    // The next line without its line end, or false when every file is read.
    bool readLine(Estring& line);
    int depth() const { return static_cast<int>(m_files.count()); }

private:
    struct FileIdentity {
        dev_t device;
        ino_t inode;
    };

    TObjectStore<StdFile> m_files;
    // The files being read, innermost last: a file that includes one of
    // them would be read again and again.
    std::vector<FileIdentity> m_identities;
};
