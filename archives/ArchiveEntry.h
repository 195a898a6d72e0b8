#pragma once

#include <cstdint>

// Flags of an archive member.
enum : uint16_t {
    kArchiveDirectory = 1,
    // The stored path was unsafe (a ".." component, a leading "/" or "\", an
    // empty component) and the member is shown under the safe path made from
    // its other components. Later steps must not take the stored path.
    kArchiveRenamed = 2,
};

// Sizes, dates and times the archive does not give.
constexpr uint64_t kArchiveUnknownSize = ~uint64_t(0);
constexpr uint16_t kArchiveUnknownDate = 0xFFFF;

// One member of an archive. Entries and their strings live in the pool of
// their listing and die with it; nothing frees one alone.
struct ArchiveEntry {
    const wchar_t* directory; // "/"-separated, no leading "./", "" at the root
    const wchar_t* name;      // last path component
    uint64_t size;            // uncompressed; kArchiveUnknownSize when unknown
    uint64_t compressedSize;  // kArchiveUnknownSize when unknown
    uint64_t owner;           // 0 when the archive stores none
    uint64_t group;
    uint16_t flags; // kArchive... bits
    uint16_t date;  // packed local date, kArchiveUnknownDate when unknown
    uint16_t time;
    uint8_t dotPrefixed; // the stored path began with "./" (or was ".")

    bool isDirectory() const { return flags & kArchiveDirectory; }
};
