#pragma once

#include "foundation/Westring.h"
#include "panels/Entry.h"

#include <dirent.h>
#include <string>
#include <vector>

// Mask bits of a scan.
enum : unsigned {
    kScanDotNames = 8,       // include names beginning with "."
    kScanAllocate = 0x10000, // every match in a new entry the caller owns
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
//
// Names are read in batches and the status calls of a batch are shared out
// between a few threads: on large directories the status calls are most of
// the cost, and the kernel serves them in parallel. Entries still come out
// one at a time and in directory order.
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
    // The same with the process's ids already known (one lookup per scan).
    static entry* makeEntry(int dirFd, const char* path, const wchar_t* name, int length,
                            unsigned uid, unsigned gid, int* error);
    static bool patternMatches(const wchar_t* pattern, const wchar_t* name);

    static constexpr size_t kBatch = 2048;

private:
    struct Pending {
        size_t bytes; // offset of the system name in m_names
        Westring name;
        entry* made = nullptr;
    };

    bool wanted(const wchar_t* name) const;
    entry* deliver(entry* made);
    // Reads the next batch of wanted names; 0, kScanEnd or an errno value
    // (then with no names read).
    int fillBatch();
    void statBatch();
    void statRange(size_t first, size_t last);
    void dropBatch();

    std::vector<Pending> m_batch;
    std::vector<char> m_names; // the zero-terminated system names of the batch
    size_t m_nextPending = 0;
    int m_endCode = 0; // what comes after the batch: 0 (more), kScanEnd or errno

    Westring m_directory;
    Westring m_pattern;
    unsigned m_mask = 0;
    DIR* m_dir = nullptr;
    int m_error = 0;
    bool m_matchAll = false;
    entry* m_own = nullptr; // the reused entry without kScanAllocate
    unsigned m_uid = 0;
    unsigned m_gid = 0;
};
