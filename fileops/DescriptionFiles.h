#pragma once

#include "foundation/FileLock.h"
#include "foundation/Westring.h"

#include <optional>

#include <set>
#include <string>
#include <vector>

// Keeps the "descript.ion" files of directories in step with the files a
// command copies, moves and deletes. Each line of such a file is a name and
// its description separated by blanks; a name holding blanks, or starting
// with a double quote, is written in double quotes, and a quoted name ends
// at the first quote followed by a blank. A name that could not be read back
// that way (one with a quote before a blank) gets no line.
//
// Other running instances change the same files: every change is made under
// the directory's FileLock, reading the file afresh once the lock is held.
//
// One object serves one command: it remembers which directories have no
// description file, so a tree of thousands of files costs one look each. Not
// thread-safe. Errors are errno values; a missing file or line is not an error.
class DescriptionFiles {
public:
    static constexpr const wchar_t* kFileName = L"descript.ion";

    // The description of the file at path (without leading blanks); false
    // when there is none.
    bool lookup(const Westring& path, std::string& description);
    // Gives the destination the source's description, replacing any line the
    // destination already had.
    int copy(const Westring& sourcePath, const Westring& destinationPath);
    // Copies the description, then removes the source's line.
    int move(const Westring& sourcePath, const Westring& destinationPath);
    // Removes the file's line; a description file left empty is deleted.
    int remove(const Westring& path);
    // Forgets what is known about directories (files may have changed).
    void forget() { m_absent.clear(); }

    // The parts of one line: false for a line without a name.
    static bool splitLine(const std::string& line, std::string& name, std::string& description);
    // A line for a name and a description.
    static std::string makeLine(const std::string& name, const std::string& description);
    // True when a line made for the name reads back as the same name.
    static bool storable(const std::string& name);

private:
    struct Contents {
        std::vector<std::string> lines;
        std::optional<FileLock> lock; // held while a change is made
        unsigned mode = 0644;
    };

    static void splitPath(const Westring& path, std::string& directory, std::string& name);
    bool knownAbsent(const std::string& directory) const;
    // Locks the directory, then reads its file's lines. ENOENT when there
    // is none; a writer then still holds the lock, to create the file.
    int load(const std::string& directory, Contents& contents, bool forWriting);
    int store(const std::string& directory, Contents& contents);
    static void release(Contents& contents);
    int setLine(const std::string& directory, const std::string& name, const std::string* text);

    std::set<std::string> m_absent;
};
