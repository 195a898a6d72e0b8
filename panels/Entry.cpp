/*
 * Builds and frees entries as single malloc blocks. allocate() sizes a block for the record, the
 * name and its terminator, and constructs the record in place. create() clears the fields and
 * copies the name, clone() copies record and name together, and operator delete hands the block
 * back to free().
 */
#include "panels/Entry.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <sys/stat.h>

entry* entry::allocate(int length) {
    if (length < 0) length = 0;
    // One extra wchar_t holds the terminator, so a length of 0 still has room for it.
    size_t bytes = sizeof(entry) + (size_t(length) + 1) * sizeof(wchar_t);
    void* block = std::malloc(bytes);
    if (!block) throw std::bad_alloc();
    return new (block) entry();
}

entry* entry::create(const wchar_t* name, int length) {
    entry* e = allocate(length);
    e->size = 0;
    e->attributes = e->mode = e->owner = e->group = e->time = e->date = 0;
    e->tagged = e->previousTag = e->sizeKnown = 0;
    e->reserved = -1;
    e->sortClass = kClassFile;
    wchar_t* text = e->name();
    if (length > 0) std::wmemcpy(text, name, size_t(length));
    text[length > 0 ? length : 0] = 0;
    return e;
}

entry* entry::create(const wchar_t* name) {
    return create(name, int(std::wcslen(name)));
}

entry* entry::clone(const entry& other) {
    int length = other.nameLength();
    entry* e = allocate(length);
    // One copy covers both the record and the name that follows it in the block.
    std::memcpy(static_cast<void*>(e), static_cast<const void*>(&other),
                sizeof(entry) + (size_t(length) + 1) * sizeof(wchar_t));
    return e;
}

void entry::operator delete(void* block) {
    std::free(block);
}

int entry::nameLength() const {
    return int(std::wcslen(name()));
}

bool entry::isParent() const {
    const wchar_t* n = name();
    return n[0] == L'.' && n[1] == L'.' && n[2] == 0;
}

FilterEntry entry::filterView() const {
    FilterEntry view;
    view.name = name();
    view.size = size;
    view.attributes = attributes;
    view.owner = owner;
    view.group = group;
    view.date = date;
    view.time = time;
    return view;
}

bool entryIsReadOnly(unsigned mode, unsigned owner, unsigned group, unsigned uid, unsigned gid) {
    // With mode 0644, a matching uid is writable through the owner bit. A different uid with a
    // matching gid is read-only, since the group lacks write.
    if (mode & S_IWOTH) return false;
    if ((mode & S_IWGRP) && gid == group) return false;
    if ((mode & S_IWUSR) && uid == owner) return false;
    return true;
}
