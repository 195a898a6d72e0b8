#pragma once

#include "archives/ArchiveListing.h"
#include "archives/ArchiveType.h"
#include "foundation/Westring.h"
#include "panels/Entry.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

// One archive as a panel sees it: its listing, read once and sorted, served
// one directory level at a time with find first / find next, the way the
// directory scanner serves a directory. Application thread only.
class CArchive {
public:
    // Whether opening shows the progress window of a slow read (and lets
    // Esc stop it). Tests and tools read quietly.
    enum class Progress { kQuiet, kShown };

    // Reads the listing of the file at `path`. Returns 0, an errno value
    // when the file cannot be read, or ENOEXEC when it is no archive or a
    // broken one (error() then holds the message of the broken one).
    int open(const Westring& path, Progress progress = Progress::kQuiet);
    // Reads the listing again (after an archiver changed the file).
    int reopen(Progress progress = Progress::kQuiet) { return open(m_path, progress); }

    int type() const { return m_type; }
    const Westring& path() const { return m_path; }
    // The message of a recognised archive that could not be read, or null.
    const char* error() const { return m_error; }
    // The file's modification time (in nanoseconds) and size when it was
    // read.
    int64_t fileTime() const { return m_fileTime; }
    int64_t fileSize() const { return m_fileSize; }
    static int64_t nanoseconds(const timespec& time);

    // The ".." entry of `directory` ("" for the root, "a/b" below it); the
    // members follow from findNext(). Each entry is new and the caller's.
    // Returns 0 (kScanEnd never: ".." is always there).
    int findFirst(const Westring& directory, entry*& found);
    // The next member or implicit directory; kScanEnd at the end.
    int findNext(entry*& found);

    // The sum of the sizes of the files at and below `directory`, and their
    // count (members of unknown size count as 0 bytes).
    void directorySize(const Westring& directory, uint64_t& size, int& files) const;
    // Totals of the whole archive, for the information panel.
    void totals(uint64_t& size, uint64_t& compressed) const;

    const ArchiveEntryStore& entries() const;
    // True when the first member at or below `directory` was stored with
    // "./" in front (the archiver knows the members under those names).
    bool dotPrefixedAt(const Westring& directory) const;
    // The member shown as `name` in `directory`, or null (implicit directory).
    const ArchiveEntry* member(const Westring& directory, const Westring& name) const;

private:
    entry* makeEntry(const wchar_t* name, uint16_t flags, uint64_t size, uint16_t date,
                     uint16_t time) const;
    bool inDirectory(const ArchiveEntry& e, size_t& restAt) const;

    Westring m_path;
    int m_type = kArchiveNone;
    const char* m_error = nullptr;
    int64_t m_fileTime = 0;
    int64_t m_fileSize = 0;
    uint16_t m_date = kArchiveUnknownDate;
    uint16_t m_time = kArchiveUnknownDate;
    std::shared_ptr<ArchiveListing> m_listing =
        std::make_shared<ArchiveListing>(); // shared with its reading thread

    // The directory being listed and where the listing stands.
    std::wstring m_directory;
    int32_t m_next = 0;
    std::wstring m_lastImplicit;
};
