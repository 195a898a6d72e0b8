#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

#include <cstdint>
#include <memory>

class ByteSearch;
class CharacterSearch;
struct FindQuery;

// Looks for the containing text of a query in one file after another: by
// characters in the file's own encoding (detected on open), or by bytes in
// a code page when the query names one. Search thread.
class ContentSearch {
public:
    static constexpr int64_t kNotFound = -1;
    static constexpr int64_t kInterrupted = -2;
    static constexpr int64_t kOpenError = -3;

    explicit ContentSearch(const FindQuery& query);
    ~ContentSearch();

    // The byte offset of the first match in the file at path, kNotFound,
    // kOpenError, or kInterrupted when the console's break flag was raised.
    int64_t search(const Westring& path);

private:
    bool asciiWillDo(const Westring& path) const;
    int64_t searchCharacters(const Westring& path);
    int64_t searchBytes(const Westring& path);

    std::unique_ptr<CharacterSearch> m_characters;
    std::unique_ptr<ByteSearch> m_bytes;
    bool m_asciiPattern = false;
    Estring m_pattern;
    unsigned char m_fold[256];
    bool m_wordBytes[256];
};
