#pragma once

#include "archives/ArchiveEntry.h"
#include "archives/ArchiveEntryStore.h"
#include "archives/MemberPath.h"
#include "foundation/MemoryPool.h"

#include <atomic>
#include <cstdint>
#include <string>

// What a reader knows of one member besides its path.
struct MemberFields {
    uint64_t size = kArchiveUnknownSize;
    uint64_t compressedSize = kArchiveUnknownSize;
    uint64_t owner = 0;
    uint64_t group = 0;
    uint16_t date = kArchiveUnknownDate;
    uint16_t time = kArchiveUnknownDate;
    bool directory = false;

    // Packed local date and time from a Unix time.
    void setUnixTime(int64_t when);
    // The DOS date in the high and the time in the low 16 bits.
    void setDosDateTime(uint32_t packed) {
        time = uint16_t(packed);
        date = uint16_t(packed >> 16);
    }
};

// How the 8-bit text of a stored name is to be read.
enum class NameText {
    // The configured code page, unless the bytes form valid UTF-8 (names
    // written on this system are UTF-8, and a code page would garble them).
    kEightBit,
    // UTF-8 by the archive's own word; bytes that are not valid UTF-8 are
    // kept as they are, as file names from the system are.
    kUtf8,
};

// The members read from one archive: the pool that holds them and the store
// that sorts them. Readers add members one at a time; the archive object
// sorts the store once reading is done.
//
// `count` is read by the progress thread without locking (a torn read only
// shows a stale number).
class ArchiveListing {
public:
    explicit ArchiveListing(int codePage = 850);

    // Adds the member at `path` (converted as `text` says). Members whose
    // path leaves nothing to show are dropped. Returns false when reading
    // must stop (the user cancelled).
    bool add(const char* path, size_t length, NameText text, const MemberFields& fields);
    bool add(const wchar_t* path, size_t length, const MemberFields& fields);

    // Called every so many members; stops reading when it returns true.
    using CancelCheck = bool (*)();
    void setCancelCheck(CancelCheck check) { m_cancelCheck = check; }
    // Any thread: reading stops at the next member.
    void cancel() { m_cancelled = true; }

    // The first error of a recognised archive (a fixed message text), or null.
    const char* error() const { return m_error; }
    // Returns false, so a reader can `return listing.fail("...")`.
    bool fail(const char* message) {
        if (!m_error) m_error = message;
        return false;
    }

    ArchiveEntryStore& entries() { return m_entries; }
    const ArchiveEntryStore& entries() const { return m_entries; }
    volatile int count = 0;

    // Wide text of 8-bit stored text, as `text` says.
    void decode(const char* bytes, size_t length, NameText text, std::wstring& out) const;

private:
    const wchar_t* pooled(const std::wstring& text);

    int m_codePage;
    MemoryPool m_pool;
    ArchiveEntryStore m_entries;
    MemberPath m_path;
    std::wstring m_text;
    const wchar_t* m_lastDirectory = nullptr;
    const char* m_error = nullptr;
    CancelCheck m_cancelCheck = nullptr;
    std::atomic<bool> m_cancelled{false};
};
