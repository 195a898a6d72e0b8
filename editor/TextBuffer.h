#pragma once

#include "editor/LineArray.h"
#include "editor/TextPosition.h"
#include "foundation/Westring.h"

namespace VNEditor {

// The text as a whole: insertion and removal of multi-line stretches over
// the line array. Stretches crossing lines are Westrings with the lines
// joined by '\n'. Positions given must lie inside the text.
class TextBuffer {
public:
    static constexpr int kMaxLineLength = 65535;

    LineArray& lines() { return m_lines; }
    const LineArray& lines() const { return m_lines; }
    int lineCount() const { return m_lines.count(); }
    int lineLength(int line) const { return m_lines.length(line); }
    const wchar_t* line(int i) const { return m_lines.at(i); }
    TextPosition end() const { return {lineCount() - 1, lineLength(lineCount() - 1)}; }
    // The position clamped to the text.
    TextPosition clamp(TextPosition p) const;

    // The text between two ordered positions.
    Westring text(TextPosition from, TextPosition to) const;
    // Inserts text at `at`; returns the position just after it.
    TextPosition insert(TextPosition at, const Westring& text);
    // Removes the text between two ordered positions.
    void remove(TextPosition from, TextPosition to);
    // The length the line of `at` would reach with text inserted there
    // (the longest line it would make).
    int longestLineAfterInsert(TextPosition at, const Westring& text) const;

private:
    LineArray m_lines;
};

} // namespace VNEditor
