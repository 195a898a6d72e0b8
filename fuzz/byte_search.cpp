// The viewer's byte search with its skip and folding tables: forward and
// reverse find exactly the matches a plain scan finds, in every code page's
// folding, and a whole-word search only ever returns real matches.
#include "foundation/BlockCacheFile.h"
#include "foundation/FileNameCodec.h"
#include "fuzz/FuzzScratch.h"
#include "viewer/ByteSearch.h"

#include <cstdlib>
#include <string>

namespace {

// Reference search that compares byte by byte, through fold when one is given. With last false it
// returns the first match starting at or after from. With last true it returns the last match
// whose final byte is at or before from: text "abab", pattern "ab" and from 3 give 2. It returns
// -1 when there is none.
int64_t plainFirst(const std::string& text, const std::string& pattern, const unsigned char* fold,
                   int64_t from, bool last) {
    const int64_t n = static_cast<int64_t>(text.size()), m = static_cast<int64_t>(pattern.size());
    int64_t found = -1;
    for (int64_t at = last ? 0 : from; at + m <= n; ++at) {
        if (last && at + m - 1 > from) break;
        bool match = true;
        for (int64_t k = 0; match && k < m; ++k) {
            const unsigned char a = static_cast<unsigned char>(text[at + k]);
            const unsigned char b = static_cast<unsigned char>(pattern[k]);
            match = fold ? fold[a] == fold[b] : a == b;
        }
        if (match) {
            found = at;
            if (!last) break;
        }
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input needs a flags byte, a length byte and at least one pattern byte.
    if (size < 3) return 0;
    static const int codePages[] = {437, 850, 866, 1250, 1251, 1252};
    const int flags = data[0];
    // The pattern is 1 to 16 bytes long. The text after it may be empty.
    const size_t patternLength = 1 + data[1] % 16;
    if (size < 2 + patternLength) return 0;
    std::string pattern(reinterpret_cast<const char*>(data + 2), patternLength);
    for (char& c : pattern)
        if (c == 0) c = 1; // a pattern is a C string
    const std::string text(reinterpret_cast<const char*>(data + 2 + patternLength),
                           size - 2 - patternLength);
    unsigned char fold[256];
    bool words[256];
    // Bits 2 and up pick one of six code pages; bit 0 turns folding on, and bit 1 turns on whole
    // words.
    const int codePage = codePages[(flags >> 2) % 6];
    ByteSearch::buildFoldTable(codePage, fold);
    ByteSearch::buildWordBytes(codePage, words);
    const unsigned char* useFold = flags & 1 ? fold : nullptr;
    const bool wholeWords = flags & 2;
    const ByteSearch search(Estring(pattern.c_str()), useFold, wholeWords ? words : nullptr);

    BlockCacheFile file;
    const std::string path = fuzz::writeScratch("b", reinterpret_cast<const uint8_t*>(text.data()),
                                                text.size());
    if (file.open(FileNameCodec::toWide(path.c_str())) != 0) return 0;
    const int64_t end = static_cast<int64_t>(text.size());
    // The start lies in 0..end inclusive: for a 7-byte text, data[1] = 20 gives 20 % 8 = 4.
    const int64_t start = text.empty() ? 0 : static_cast<int64_t>(data[1]) % (end + 1);
    const int64_t forward = search.forward(file, start);
    const int64_t reverse = search.reverse(file, end > 0 ? end - 1 : 0);
    if (wholeWords) {
        // Fewer answers, but each one a match.
        for (int64_t at : {forward, reverse})
            if (at >= 0 && plainFirst(text, pattern, useFold, at, false) != at) abort();
        return 0;
    }
    // plainFirst gives -1 for no match, so forward must report a miss as -1 too.
    if (forward != plainFirst(text, pattern, useFold, start, false)) abort();
    // Empty text is searched but not checked backwards, since no last byte exists.
    if (end > 0 && reverse != plainFirst(text, pattern, useFold, end - 1, true)) abort();
    return 0;
}
