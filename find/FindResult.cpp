/*
 * Name and attribute-flag queries on one stored search result.
 */
#include "find/FindResult.h"

#include "panels/Entry.h"

#include <cwchar>

const wchar_t* FindResult::name() const {
    const wchar_t* slash = wcsrchr(path(), L'/');
    // A path ending in '/' gives back the whole path.
    return slash && slash[1] ? slash + 1 : path();
}

bool FindResult::isDirectory() const {
    return attributes & kEntryDirectory;
}

bool FindResult::isHidden() const {
    return attributes & kEntryHidden;
}
