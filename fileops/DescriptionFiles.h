#pragma once

#include "foundation/Westring.h"

#include <set>
#include <string>
#include <vector>

// Keeps the "descript.ion" files of directories in step with the files a
// command copies, moves and deletes. Each line of such a file is a name and
// its description separated by blanks; a name holding blanks is written in
// double quotes.
//
// One object serves one command: it remembers which directories have no
// description file, so a tree of thousands of files costs one look each. Not
// thread-safe. Errors are errno values; a missing file or line is not an error.
class DescriptionFiles {
public:
    static constexpr const wchar_t* kFileName = L"descript.ion";
    // Opening a locked description file is retried this often, this far apart.
    static constexpr int kLockAttempts = 100;
    static constexpr int kLockPauseMs = 50;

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

private:
    struct Contents {
        std::vector<std::string> lines;
        int fd = -1; // open and locked while a change is made
        unsigned mode = 0644;
    };

    static void splitPath(const Westring& path, std::string& directory, std::string& name);
    bool knownAbsent(const std::string& directory) const;
    // Opens and locks the directory's file and reads its lines. ENOENT when
    // there is none.
    int load(const std::string& directory, Contents& contents, bool forWriting);
    int store(const std::string& directory, Contents& contents);
    static void release(Contents& contents);
    int setLine(const std::string& directory, const std::string& name, const std::string* text);

    std::set<std::string> m_absent;
};
