/*
 * Finds line boundaries in a TextFileReader by moving its read position one character at a time.
 * CR, LF and either two-character pair count as one line end. read and next scan forward, while
 * startOf scans backward up to kMaxLineLength characters. previous steps back over one line end
 * before calling startOf. Each method sets the read position itself before reading and leaves it
 * moved afterwards.
 */
#include "viewer/ViewerLines.h"

#include "foundation/TextFileReader.h"

namespace {

bool isLineEnd(int c) {
    return c == '\n' || c == '\r';
}

} // namespace

bool ViewerLines::atEnd(int64_t offset) {
    m_file.setReadPosition(offset);
    return m_file.getChar() < 0;
}

// Consumes a second line-end character only when it differs from first, so CR LF and LF CR are one
// end, while CR CR or LF LF make an empty line; otherwise the position is restored.
void ViewerLines::skipLineEnd(int first) {
    const int64_t after = m_file.readPosition();
    const int second = m_file.getChar();
    const bool pair = (first == '\r' && second == '\n') || (first == '\n' && second == '\r');
    if (!pair) m_file.setReadPosition(after);
}

int64_t ViewerLines::read(int64_t offset, std::vector<wchar_t>& text) {
    text.clear();
    m_file.setReadPosition(offset);
    while (static_cast<int>(text.size()) < kMaxLineLength) {
        const int64_t before = m_file.readPosition();
        const int c = m_file.getChar();
        if (c < 0) {
            // Restoring before makes the returned offset equal the start at end of file, as an
            // empty read needs.
            m_file.setReadPosition(before);
            break;
        }
        if (isLineEnd(c)) {
            skipLineEnd(c);
            break;
        }
        text.push_back(static_cast<wchar_t>(c));
    }
    return m_file.readPosition();
}

int64_t ViewerLines::next(int64_t offset) {
    return read(offset, m_scratch);
}

int64_t ViewerLines::startOf(int64_t offset) {
    const int64_t textStart = m_file.dataStart();
    m_file.setReadPosition(offset);
    // After kMaxLineLength steps back without a line end, the current position counts as the
    // start, matching the piece length read cuts at.
    for (int steps = 0; steps < kMaxLineLength; ++steps) {
        const int64_t position = m_file.readPosition();
        if (position <= textStart) return textStart;
        if (isLineEnd(m_file.getPreviousChar())) return position;
    }
    return m_file.readPosition();
}

int64_t ViewerLines::previous(int64_t offset) {
    const int64_t textStart = m_file.dataStart();
    if (offset <= textStart) return textStart;
    m_file.setReadPosition(offset);
    const int c = m_file.getPreviousChar();
    if (isLineEnd(c)) {
        const int64_t afterPair = m_file.readPosition();
        // Backs over the line end of the previous line: a differing CR/LF pair counts as one, so
        // for "a CR LF b", stepping back from b's offset crosses both characters and startOf then
        // finds a's start.
        const int before = afterPair > textStart ? m_file.getPreviousChar() : -1;
        const bool pair = isLineEnd(before) && before != c;
        if (!pair) m_file.setReadPosition(afterPair);
    }
    return startOf(m_file.readPosition());
}
