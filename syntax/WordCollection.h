#pragma once

#include "foundation/TSortedCollection.h"
#include "foundation/Westring.h"

// A sorted set of words, compared exactly or without case (wcscasecmp).
// Keys are plain zero-terminated texts, so a lookup needs no string object.
class WordCollection : public TSortedCollection<Westring, wchar_t> {
public:
    explicit WordCollection(bool ignoreCase) : m_ignoreCase(ignoreCase) {}

    const wchar_t* keyOf(const Westring* item) const override { return item->c_str(); }
    int compareKeys(const wchar_t* a, const wchar_t* b) const override;

private:
    bool m_ignoreCase;
};
