#pragma once

#include "foundation/Westring.h"
#include "panels/Entry.h"

#include <dirent.h>

// Mask bits of a scan.
enum : unsigned {
    kScanDotNames = 8,          // include names beginning with "."
    kScanAllocate = 0x10000,    // every match in a new entry the caller owns
    kScanDirectoriesOnly = 0x20000,
};

// Result codes of a scan besides 0 (found) and errno values.
enum : int {
    kScanEnd = 0x40000001,
    kScanNoDisk = 0x40000002,
};

// Find-first / find-next over one directory. One object per scan; it closes
// the directory in its destructor. Without kScanAllocate the returned entry
// lives inside the scanner and is overwritten by the next call.
//
// The pattern knows only "*" and "?" and compares everything else exactly.
class DirScanner {
public:
    DirScanner() = default;
    ~DirScanner();
    DirScanner(const DirScanner&) = delete;
    DirScanner& operator=(const DirScanner&) = delete;

    int open(const Westring& directory, const Westring& pattern, unsigned mask, entry*& found);
    int next(entry*& found);
    void close();
    int lastError() const { return m_error; }

    // Fills a new entry from a file's status; `name` is the entry's name and
    // `path` the full path of the file (relative to dirFd when it is not -1).
    static entry* makeEntry(int dirFd, const char* path, const wchar_t* name, int length,
                            int* error);
    static bool patternMatches(const wchar_t* pattern, const wchar_t* name);

private:
    bool wanted(const wchar_t* name) const;
    entry* deliver(entry* made);

    Westring m_directory;
    Westring m_pattern;
    unsigned m_mask = 0;
    DIR* m_dir = nullptr;
    int m_error = 0;
    bool m_matchAll = false;
    entry* m_own = nullptr;  // the reused entry without kScanAllocate
};
