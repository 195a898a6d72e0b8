/*
 * Edits the text through its LineArray. A change within one line goes through the edit buffer,
 * while one that crosses lines builds the new first and last lines as Westrings, inserts or
 * removes whole lines and stores them with set. Positions are used as given; clamp is the separate
 * way to bring one inside the text.
 */
#include "editor/TextBuffer.h"

#include <algorithm>
#include <cwchar>

namespace VNEditor {

namespace {
int nextBreak(const Westring& text, int from) {
    const wchar_t* found = wcschr(text.c_str() + from, L'\n');
    return found ? static_cast<int>(found - text.c_str()) : -1;
}
} // namespace

TextPosition TextBuffer::clamp(TextPosition p) const {
    // The line is clamped first because the column bound is that line's length: {5, 99} on three
    // lines whose last has 4 characters gives {2, 4}.
    p.line = std::max(0, std::min(p.line, lineCount() - 1));
    p.column = std::max(0, std::min(p.column, lineLength(p.line)));
    return p;
}

Westring TextBuffer::text(TextPosition from, TextPosition to) const {
    if (from.line == to.line)
        return Westring(line(from.line) + from.column, to.column - from.column);
    Westring out(line(from.line) + from.column);
    for (int i = from.line + 1; i < to.line; ++i) {
        out += L'\n';
        out += line(i);
    }
    out += L'\n';
    out.append(line(to.line), to.column);
    return out;
}

TextPosition TextBuffer::insert(TextPosition at, const Westring& text) {
    int firstBreak = text.find(L'\n');
    if (firstBreak < 0) {
        m_lines.edit(at.line).insert(at.column, text.c_str());
        return {at.line, at.column + text.length()};
    }
    // Split the line at the insertion point; the middle lines are stored
    // directly, the first and last join the two halves.
    Westring head(line(at.line), at.column);
    Westring tail(line(at.line) + at.column);
    head.append(text.c_str(), firstBreak);
    int breaks = 0;
    for (const wchar_t* p = text.c_str(); *p; ++p)
        if (*p == L'\n') ++breaks;
    // Example: line "abXY", column 2, text "1", break, "2", break, "3": head is "ab1", two empty
    // lines go in, the loop stores "2", the last line becomes "3XY", and the result is two lines
    // down at column 1.
    m_lines.insertEmpty(at.line + 1, breaks);
    m_lines.set(at.line, head.c_str(), head.length());
    int start = firstBreak + 1;
    int lineIndex = at.line + 1;
    for (int k = 1; k < breaks; ++k, ++lineIndex) {
        int next = nextBreak(text, start);
        m_lines.set(lineIndex, text.c_str() + start, next - start);
        start = next + 1;
    }
    Westring last(text.c_str() + start);
    int column = last.length();
    last += tail;
    m_lines.set(lineIndex, last.c_str(), last.length());
    return {lineIndex, column};
}

void TextBuffer::remove(TextPosition from, TextPosition to) {
    if (from.line == to.line) {
        m_lines.edit(from.line).erase(from.column, to.column - from.column);
        return;
    }
    // The joined line is built before lines from.line + 1 through to.line are removed, because
    // their pointers go with them.
    Westring joined(line(from.line), from.column);
    joined += line(to.line) + to.column;
    m_lines.remove(from.line + 1, to.line - from.line);
    m_lines.set(from.line, joined.c_str(), joined.length());
}

int TextBuffer::longestLineAfterInsert(TextPosition at, const Westring& text) const {
    int firstBreak = text.find(L'\n');
    int length = lineLength(at.line);
    if (firstBreak < 0) return length + text.length();
    int lastBreak = text.findLast(L'\n');
    int longest = at.column + firstBreak;
    int start = firstBreak + 1;
    while (start <= lastBreak) {
        int next = nextBreak(text, start);
        longest = std::max(longest, next - start);
        start = next + 1;
    }
    // The last line is the text after the final break plus the rest of the old line: length 10,
    // column 4 and text "ab", break, "cde" give max(6, 3 + 6) = 9.
    return std::max(longest, text.length() - start + length - at.column);
}

} // namespace VNEditor
