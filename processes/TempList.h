#pragma once

#include "foundation/Westring.h"

#include <vector>

// List files handed to commands (the !@ macro): a new file, private to the
// user and created atomically in the temporary directory (TMP, TEMP or
// /tmp), with one shell-quoted name per line and CR LF line ends.
class TempList {
public:
    // 0 and the file's path, or the errno of creating or writing it.
    static int write(const std::vector<Westring>& names, Westring& path);
    // Removes the list files this process wrote (at exit).
    static void removeAll();
    // Removes the list files and command result directories that a killed
    // run left (at start; those of running processes stay).
    static void removeStale();
    // TMP, else TEMP, else "/tmp".
    static Westring directory();
};
