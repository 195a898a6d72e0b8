/*
 * Searches decoded text; the pattern is folded once in the constructor, so each comparison folds
 * only the file's character. forward and reverse pick a UTF-8 path that scans raw bytes from span
 * for the lead bytes collected by collectLeadBytes, or a general path that decodes one character
 * at a time through the reader. Both paths confirm candidates with matchesAt. matchesAt and
 * wordAround move the reader's position, so each caller sets the position again before reading.
 * Long scans read the break flag through BreakPoll and then return kInterrupted.
 */
#include "viewer/CharacterSearch.h"

#include "foundation/CaseTable.h"
#include "foundation/TextFileReader.h"
#include "viewer/BreakPoll.h"
#include "viewer/WordCharacters.h"

#include <algorithm>
#include <cstring>

namespace {

// Blocks scanned between two looks at the break flag.
constexpr int kBlocksBetweenBreakChecks = 1 << 12;

// The first byte of c in UTF-8.
unsigned char utf8LeadByte(wchar_t c) {
    // E.g. U+00E9 gives 0xC0 | 0x03 = 0xC3, and U+20AC gives 0xE0 | 0x02 = 0xE2.
    if (c < 0x80) return static_cast<unsigned char>(c);
    if (c < 0x800) return static_cast<unsigned char>(0xC0 | (c >> 6));
    if (c < 0x10000) return static_cast<unsigned char>(0xE0 | (c >> 12));
    return static_cast<unsigned char>(0xF0 | (c >> 18));
}

// The offset, relative to bytes, of the first b in [from, length), or -1.
int64_t nextInSpan(const unsigned char* bytes, int64_t from, int64_t length, unsigned char b) {
    const void* found = std::memchr(bytes + from, b, length - from);
    return found ? static_cast<const unsigned char*>(found) - bytes : -1;
}

// The highest address in [begin, end) that holds any of the count bytes, or null: memrchr runs
// once per byte and the greatest hit is kept.
const unsigned char* lastByteOf(const unsigned char* begin, const unsigned char* end,
                                const unsigned char* bytes, int count) {
    const unsigned char* best = nullptr;
    for (int i = 0; i < count; ++i) {
        const void* found = memrchr(begin, bytes[i], end - begin);
        if (found && (!best || found > best)) best = static_cast<const unsigned char*>(found);
    }
    return best;
}

} // namespace

CharacterSearch::CharacterSearch(const Westring& pattern, bool caseSensitive, bool wholeWord)
    : m_pattern(pattern), m_caseSensitive(caseSensitive), m_wholeWord(wholeWord) {
    for (int i = 0; i < m_pattern.length(); ++i)
        m_pattern[i] = static_cast<wchar_t>(fold(m_pattern[i]));
    collectLeadBytes();
}

int CharacterSearch::fold(int c) const {
    // Negative reader results (no character) pass through unfolded.
    return m_caseSensitive || c < 0 ? c : CaseTable::upper(static_cast<wchar_t>(c));
}

void CharacterSearch::collectLeadBytes() {
    if (m_pattern.empty()) return;
    const wchar_t first = m_pattern[0];
    auto addLead = [this](wchar_t c) {
        const unsigned char lead = utf8LeadByte(c);
        // Duplicates are skipped, and at most kMaxLeadBytes distinct bytes are kept.
        if (m_leadCount < kMaxLeadBytes && !std::memchr(m_leadBytes, lead, m_leadCount))
            m_leadBytes[m_leadCount++] = lead;
    };
    addLead(first);
    // A case-sensitive pattern, or a first character at or above kFoldLimit, gets only its own
    // lead byte.
    if (m_caseSensitive || static_cast<uint32_t>(first) >= CaseTable::kFoldLimit) return;
    // Every character that folds to the same one.
    for (uint32_t c = 0; c < CaseTable::kFoldLimit; ++c)
        if (CaseTable::upper(static_cast<wchar_t>(c)) == first) addLead(static_cast<wchar_t>(c));
}

bool CharacterSearch::matchesAt(TextFileReader& file, int64_t offset, int64_t& matchEnd) const {
    // Each decoded character is folded and compared with the already folded pattern; the first
    // mismatch ends the check.
    file.setReadPosition(offset);
    for (int i = 0; i < m_pattern.length(); ++i)
        if (fold(file.getChar()) != m_pattern[i]) return false;
    // matchEnd is written before the whole-word test, so it is set even when that test fails.
    matchEnd = file.readPosition();
    return !m_wholeWord || wordAround(file, offset, matchEnd);
}

bool CharacterSearch::wordAround(TextFileReader& file, int64_t offset, int64_t end) const {
    // Checks the character at end first, then the one just before offset, repositioning the reader
    // for each.
    file.setReadPosition(end);
    if (isWordCharacter(file.getChar())) return false;
    file.setReadPosition(offset);
    return !isWordCharacter(file.getPreviousChar());
}

int64_t CharacterSearch::forward(TextFileReader& file, int64_t start, int64_t& matchEnd) {
    // An empty pattern never matches.
    if (m_pattern.empty()) return kNotFound;
    if (file.encoding() == EncodingUtf8) return forwardUtf8(file, start, matchEnd);
    return forwardAnyEncoding(file, start, matchEnd);
}

int64_t CharacterSearch::reverse(TextFileReader& file, int64_t start, int64_t& matchEnd) {
    if (m_pattern.empty()) return kNotFound;
    if (file.encoding() == EncodingUtf8) return reverseUtf8(file, start, matchEnd);
    return reverseAnyEncoding(file, start, matchEnd);
}

int64_t CharacterSearch::forwardAnyEncoding(TextFileReader& file, int64_t start,
                                            int64_t& matchEnd) {
    int64_t position = start;
    for (BreakPoll poll;;) {
        if (poll.interrupted()) return kInterrupted;
        file.setReadPosition(position);
        // Decoding the character at position both tests the first pattern character and yields
        // next, which is taken before matchesAt moves the reader.
        const int c = file.getChar();
        if (c < 0) return kNotFound;
        const int64_t next = file.readPosition();
        if (fold(c) == m_pattern[0] && matchesAt(file, position, matchEnd)) return position;
        position = next;
    }
}

int64_t CharacterSearch::reverseAnyEncoding(TextFileReader& file, int64_t start,
                                            int64_t& matchEnd) {
    int64_t position = start;
    for (BreakPoll poll;;) {
        if (poll.interrupted()) return kInterrupted;
        // A match is tried at start itself before any step back, so a match beginning exactly at
        // start is found.
        if (matchesAt(file, position, matchEnd)) return position;
        file.setReadPosition(position);
        // A negative result means there is no earlier character; otherwise the reader is left at
        // that character's start.
        if (file.getPreviousChar() < 0) return kNotFound;
        position = file.readPosition();
    }
}

// Candidates are the bytes that begin the first character in one of its
// cases; each is checked by decoding from there. A lead byte never occurs
// inside a UTF-8 character, so candidates always start a character.
int64_t CharacterSearch::forwardUtf8(TextFileReader& file, int64_t start, int64_t& matchEnd) {
    int64_t position = start;
    // Here BreakPoll counts blocks, so the break flag is read once per kBlocksBetweenBreakChecks
    // blocks.
    for (BreakPoll poll(kBlocksBetweenBreakChecks);;) {
        if (poll.interrupted()) return kInterrupted;
        int64_t length = 0;
        // span returns a run of bytes from position and sets length to its size; null means there
        // is nothing more to read.
        const unsigned char* bytes = file.span(position, length);
        if (!bytes) return kNotFound;
        // Where each lead byte occurs next in this block (-1: not in it).
        // Offsets, not pointers: checking a candidate reads through the
        // cache and may move the block.
        int64_t next[kMaxLeadBytes];
        for (int i = 0; i < m_leadCount; ++i)
            next[i] = nextInSpan(bytes, 0, length, m_leadBytes[i]);
        // Takes the lead bytes' hits in rising offset so candidates are checked in file order,
        // e.g. next {7, 3} tries 3, then that byte's following hit, before 7.
        for (;;) {
            int best = -1;
            for (int i = 0; i < m_leadCount; ++i)
                if (next[i] >= 0 && (best < 0 || next[i] < next[best])) best = i;
            if (best < 0) break;
            if (matchesAt(file, position + next[best], matchEnd)) return position + next[best];
            // The span is fetched again because matchesAt read through the cache.
            bytes = file.span(position, length);
            next[best] = nextInSpan(bytes, next[best] + 1, length, m_leadBytes[best]);
        }
        // No candidate in this run matched, so scanning continues at the byte after it.
        position += length;
    }
}

int64_t CharacterSearch::reverseUtf8(TextFileReader& file, int64_t start, int64_t& matchEnd) {
    // The search stops at dataStart, so bytes before the text are never candidates.
    const int64_t textStart = file.dataStart();
    int64_t limit = start + 1; // candidates lie below limit
    for (BreakPoll poll(kBlocksBetweenBreakChecks); limit > textStart;) {
        if (poll.interrupted()) return kInterrupted;
        // The block holding limit - 1: limit - 1 rounded down to a multiple of BlockSize, and
        // never below textStart.
        const int64_t blockStart = std::max(textStart, (limit - 1) / BlockCacheFile::BlockSize *
                                                           BlockCacheFile::BlockSize);
        int64_t length = 0;
        const unsigned char* bytes = file.span(blockStart, length);
        // An unreadable block is skipped, and the search goes on in the block below.
        if (!bytes) {
            limit = blockStart;
            continue;
        }
        // In the first block only bytes below limit count; later blocks are searched whole.
        int64_t top = std::min(limit, blockStart + length);
        while (top > blockStart) {
            const unsigned char* found =
                lastByteOf(bytes, bytes + (top - blockStart), m_leadBytes, m_leadCount);
            if (!found) break;
            const int64_t candidate = blockStart + (found - bytes);
            if (matchesAt(file, candidate, matchEnd)) return candidate;
            bytes = file.span(blockStart, length);
            // The search continues below the failed candidate within the same block.
            top = candidate;
        }
        limit = blockStart;
    }
    return kNotFound;
}
