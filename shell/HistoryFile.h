#pragma once

#include "foundation/Estring.h"
#include "foundation/FileLock.h"
#include "foundation/Westring.h"

#include <functional>
#include <string>
#include <vector>

// The history file on disk: 8-bit UTF-8 text, one entry a line, each line
// ended by CR LF.
//
// Several running instances append to the same file, so an append is one
// write() of the whole line on a descriptor opened with O_APPEND: lines of
// different instances never interleave. Rewriting (compaction at start-up,
// removing a command) writes a new file beside the old one and renames it
// over it, so a failure part-way never loses the history. Appends and every
// read-then-rewrite run under lock(), so no instance rewrites the file
// without the lines another has just appended. An append that fails part-way
// (a full disk) is cut off again, so the next line does not join it.
//
// The file holds the user's commands, which may carry names and passwords:
// it is created readable by its owner only, and the per-user directory is
// created (mode 0700) when it does not exist yet.
//
// A line is one entry: a text holding CR or LF, or longer than kMaxLineBytes,
// would come back as several entries (or a cut one) and is never written;
// such a line met when reading is skipped whole.
class HistoryFile {
public:
    static constexpr int kMaxLineBytes = 4095;

    explicit HistoryFile(const Westring& path = Westring()) : m_path(path) {}
    void setPath(const Westring& path) { m_path = path; }
    const Westring& path() const { return m_path; }

    // True when `line` can be stored as one line of the file.
    static bool storable(const Estring& line);

    // The lock of the file, held while it lives. appendLine() takes it
    // itself; a caller that reads and then rewrites holds it around both.
    FileLock lock() const;

    // Calls `each` for every line, without its line end. Returns 0 or the
    // errno value of a file that cannot be read (nothing is called then).
    int readLines(const std::function<void(const Estring&)>& each) const;
    // The same for the contents of a file already read.
    static void splitLines(const std::string& contents,
                           const std::function<void(const Estring&)>& each);
    // The text of a file of these lines (unstorable ones left out).
    static std::string joinLines(const std::vector<Estring>& lines);
    // Appends one line; returns 0 or an errno value. Unstorable lines are
    // refused with EINVAL.
    int appendLine(const Estring& line) const;
    // Replaces the file by these lines (unstorable ones left out).
    int rewrite(const std::vector<Estring>& lines) const;

private:
    Estring systemPath() const;
    Estring targetPath() const;

    Westring m_path;
};
