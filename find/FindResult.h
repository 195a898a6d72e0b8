#pragma once

#include <cstdint>

struct entry;

// One result of a search: the entry's size, attributes, mode, date and time,
// where in the file the text was found, and the full path. Results live in
// the pool of FFEntryStore, the path in the same block right after the
// record, so a result is never built on the stack or freed on its own.
struct FindResult {
    // Offsets that are not positions in the file.
    static constexpr int64_t kNoText = -2;    // only the name was searched
    static constexpr int64_t kOpenError = -3; // the file could not be opened

    uint64_t size;
    uint16_t attributes; // kEntry... flags
    uint16_t mode;
    uint16_t date;
    uint16_t time;
    int64_t offset;

    wchar_t* path() { return reinterpret_cast<wchar_t*>(this + 1); }
    const wchar_t* path() const { return reinterpret_cast<const wchar_t*>(this + 1); }
    // The name part of the path.
    const wchar_t* name() const;
    bool isDirectory() const;
    bool isHidden() const;
    bool openFailed() const { return offset == kOpenError; }
};
