#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

#include <cstdint>
#include <memory>

class BlockCacheFile;
class ByteSearch;

// Replaces every occurrence of a text in one file after another, by bytes:
// the text and its replacement are encoded in the chosen code page, or in
// UTF-8 when none is chosen (the encoding of the desktop's own text files).
//
// A file is rewritten into a new file beside it, which is then given the old
// file's owner, group and permissions and renamed over it, so the old
// contents stay whole until the new ones are complete. A file without an
// occurrence is left alone. Application thread.
class MultiFileReplace {
public:
    struct Options {
        Westring text;
        Westring replacement;
        int codePage = 0; // 0: UTF-8
        bool caseSensitive = false;
        bool wholeWord = false;
    };
    static constexpr size_t kPieceSize = 4096;
    // Appended to the file's name, with six characters that make it unique,
    // for its new contents while they are written. A replace killed part-way
    // leaves such a file; the next replace beside it removes it.
    static constexpr const char* kTemporaryInfix = ".vn@@@";

    explicit MultiFileReplace(const Options& options);
    ~MultiFileReplace();

    // Replaces in the file at path; `replaced` is the number of occurrences.
    // 0 or an errno value, with the file unchanged.
    int replaceIn(const Westring& path, int& replaced);

private:
    int rewrite(BlockCacheFile& source, const Estring& target, int64_t first, int& replaced);
    int writeNew(BlockCacheFile& source, int fd, int64_t first, int& replaced);
    int copyBytes(BlockCacheFile& source, int fd, int64_t from, int64_t to);

    Estring m_pattern;
    Estring m_replacement;
    unsigned char m_fold[256];
    bool m_wordBytes[256];
    std::unique_ptr<ByteSearch> m_search;
};
