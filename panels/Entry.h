#pragma once

#include "shell/FilterEntry.h"

#include <cstdint>

// Attribute flags of an entry.
enum : uint16_t {
    kEntryDirectory = 1,
    kEntryReadOnly = 2,
    kEntryHidden = 8,
    kEntryLink = 32,
    kEntryUnreachable = 64,
};

// Sort classes: ".." first, then directories, hidden files, other files.
enum : char {
    kClassParent = '1',
    kClassDirectory = 'A',
    kClassHidden = 'B',
    kClassFile = 'C',
};

// One directory entry as panels, file operations and the file finder see it.
//
// Invariant: every entry is one heap block made by create() or clone(); the
// zero-terminated name lives in the same block, right after the record, so
// an entry must never be constructed on the stack or copied by value. Free
// it with `delete` (the class's own operator delete matches create()).
struct entry {
    uint64_t size;       // bytes; 0 for directories until a total is known
    uint16_t attributes; // kEntry... flags
    uint16_t mode;       // POSIX type and permission bits (of the target for a link)
    uint16_t owner;      // low 16 bits of the user id
    uint16_t group;      // low 16 bits of the group id
    uint16_t time;       // packed local time (DosDateTime)
    uint16_t date;       // packed local date (DosDateTime)
    uint8_t tagged;
    uint8_t previousTag; // tag state kept for "restore selection"
    uint8_t sizeKnown;   // directories: size holds a total; tree panels: node depth
    int32_t reserved;    // -1; free for the owner of the entry
    char sortClass;      // kClass...

    // A cleared entry (reserved -1, class kClassFile) with room for `length`
    // characters of name, of which the first `length` of `name` are copied.
    static entry* create(const wchar_t* name, int length);
    static entry* create(const wchar_t* name);
    // A copy of the whole record, name included.
    static entry* clone(const entry& other);
    static void operator delete(void* block);

    wchar_t* name() { return reinterpret_cast<wchar_t*>(this + 1); }
    const wchar_t* name() const { return reinterpret_cast<const wchar_t*>(this + 1); }
    int nameLength() const;

    bool isDirectory() const { return attributes & kEntryDirectory; }
    bool isLink() const { return attributes & kEntryLink; }
    bool isHidden() const { return attributes & kEntryHidden; }
    bool isParent() const; // the ".." entry
    // What a filter expression looks at; borrows the name.
    FilterEntry filterView() const;

    entry(const entry&) = delete;
    entry& operator=(const entry&) = delete;

private:
    entry() = default;
    static entry* allocate(int length);
};

// Read-only for the current process: no write bit for others, nor for the
// group when the process's group owns the file, nor for the owner when the
// process's user owns it.
bool entryIsReadOnly(unsigned mode, unsigned owner, unsigned group, unsigned uid, unsigned gid);
