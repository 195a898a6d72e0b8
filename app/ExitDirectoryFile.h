#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

// The file named with -x: at exit it receives the command that brings the
// shell that started vn to the active panel's directory, for a wrapper that
// sources it. The path is quoted for a POSIX shell (single quotes, each "'"
// written as '\'') and the line ends with CR LF; the " #" before the line end
// turns the CR into part of a comment, so a POSIX shell does not see it as a
// character of the path.
class ExitDirectoryFile {
public:
    // The file's contents for `directory` (8-bit, UTF-8 names as they are).
    static Estring contents(const Westring& directory);
    // Creates or truncates `file` and writes the contents. Returns 0 or the
    // errno of opening or writing; nothing is written when it cannot be opened.
    static int write(const Westring& file, const Westring& directory);
};
