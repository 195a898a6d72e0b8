/*
 * Finds a byte pattern by probing one file byte per step through byteAt, skipping with the two
 * tables the constructor builds from the folded pattern. forward and reverse only propose aligned
 * starts, and matchesAt confirms every byte and, given word bytes, both edges. Only pointers to
 * the fold and word tables are kept, so the tables the static builders fill must outlive the
 * search.
 */
#include "viewer/ByteSearch.h"

#include "foundation/BlockCacheFile.h"
#include "foundation/CaseTable.h"
#include "foundation/CodePage.h"
#include "viewer/BreakPoll.h"
#include "viewer/WordCharacters.h"


ByteSearch::ByteSearch(const Estring& pattern, const unsigned char* fold, const bool* wordBytes)
    : m_pattern(pattern), m_length(pattern.length()), m_fold(fold), m_wordBytes(wordBytes) {
    for (int b = 0; b < 256; ++b)
        m_last[b] = m_first[b] = -1;
    // Tables are keyed by folded byte, so with a fold table a letter and its other case share one
    // entry.
    for (int i = 0; i < m_length; ++i) {
        const int b = foldByte(static_cast<unsigned char>(m_pattern[i]));
        m_last[b] = i;
        if (m_first[b] < 0) m_first[b] = i;
    }
}

// An offset before the file (negative) or past its end (byteAt negative) counts as a non-word
// byte, so a match at either edge passes the whole-word test.
bool ByteSearch::isWordAt(BlockCacheFile& file, int64_t offset) const {
    if (offset < 0) return false;
    const int b = file.byteAt(offset);
    return b >= 0 && m_wordBytes[b];
}

bool ByteSearch::matchesAt(BlockCacheFile& file, int64_t start) const {
    if (start < 0) return false;
    for (int i = 0; i < m_length; ++i) {
        const int b = file.byteAt(start + i);
        if (b < 0 || foldByte(b) != foldByte(static_cast<unsigned char>(m_pattern[i])))
            return false;
    }
    if (!m_wordBytes) return true;
    return !isWordAt(file, start - 1) && !isWordAt(file, start + m_length);
}

int64_t ByteSearch::forward(BlockCacheFile& file, int64_t start) const {
    if (m_length == 0) return kNotFound;
    // p is the last byte of the window that starts at start, e.g. pattern "abc" searched from 10
    // first probes 12.
    int64_t p = start + m_length - 1;
    for (BreakPoll poll;;) {
        if (poll.interrupted()) return kInterrupted;
        const int b = file.byteAt(p);
        if (b < 0) return kNotFound;
        const int k = m_last[foldByte(b)];
        // A byte absent from the pattern can't lie in any window covering p, so the next window
        // starts just past it.
        if (k < 0) {
            p += m_length;
            continue;
        }
        const int64_t aligned = p - k;
        if (matchesAt(file, aligned)) return aligned;
        // The next window starts one byte after aligned, and its last byte is aligned + m_length.
        p = aligned + m_length;
    }
}

int64_t ByteSearch::reverse(BlockCacheFile& file, int64_t start) const {
    if (m_length == 0) return kNotFound;
    // p is the first byte of the last window ending at start; the probed byte's first occurrence
    // in the pattern is aligned with it.
    int64_t p = start - m_length + 1;
    for (BreakPoll poll; p >= 0;) {
        if (poll.interrupted()) return kInterrupted;
        const int b = file.byteAt(p);
        const int k = b < 0 ? -1 : m_first[foldByte(b)];
        if (k < 0) {
            p -= m_length;
            continue;
        }
        const int64_t aligned = p - k;
        if (matchesAt(file, aligned)) return aligned;
        // aligned can be negative; matchesAt rejects it, and the loop ends once p drops below 0.
        p = aligned - 1;
    }
    return kNotFound;
}

namespace {

// The characters of bytes 1 to 255 in a code page (index b - 1); false when
// the code page is unknown.
bool decodeAllBytes(int codePage, Westring& wide) {
    // Byte 0 is left out, so index i holds byte i + 1, and the callers set entry 0 apart.
    char bytes[255];
    for (int b = 1; b < 256; ++b)
        bytes[b - 1] = static_cast<char>(b);
    CodePage::toWide(codePage, bytes, 255, wide);
    return wide.length() == 255;
}

} // namespace

void ByteSearch::buildFoldTable(int codePage, unsigned char fold[256]) {
    for (int b = 0; b < 256; ++b)
        fold[b] = static_cast<unsigned char>(b);
    Westring wide;
    // Without a decoding for every byte, only ASCII a to z fold, to A to Z.
    if (!decodeAllBytes(codePage, wide)) {
        for (int b = 'a'; b <= 'z'; ++b)
            fold[b] = static_cast<unsigned char>(b - 'a' + 'A');
        return;
    }
    // Both sides of a comparison go through the table, so folding to upper
    // case matches exactly what folding to lower case would.
    Westring folded = wide;
    for (int i = 0; i < 255; ++i)
        folded[i] = CaseTable::upper(wide[i]);
    const Estring back = CodePage::fromWide(codePage, folded);
    // A byte keeps itself when its character has no other case or its upper case can't be encoded
    // back ('?'); back is read at the same index, one byte per character.
    for (int i = 0; i < 255 && i < back.length(); ++i)
        if (folded[i] != wide[i] && back[i] != '?') fold[i + 1] = static_cast<unsigned char>(back[i]);
}

void ByteSearch::buildWordBytes(int codePage, bool wordBytes[256]) {
    Westring wide;
    const bool known = decodeAllBytes(codePage, wide);
    wordBytes[0] = false;
    for (int b = 1; b < 256; ++b)
        wordBytes[b] = isWordCharacter(known ? wide[b - 1] : (b < 128 ? b : 0));
}
