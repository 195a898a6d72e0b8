/*
 * Searches the buffer line by line, trying each possible start column with matchesAt. matchesAt
 * compares character by character, folding with towlower unless case matters, and then checks word
 * boundaries when asked. step moves a position by one place so that a repeated search does not
 * find the same match again.
 */
#include "editor/TextSearch.h"

#include "editor/TextBuffer.h"
#include "editor/WordChars.h"

#include <algorithm>
#include <cwctype>

namespace VNEditor {

namespace {
// Lines searched between two looks at the stop check.
constexpr int kLinesPerStopCheck = 4096;

wchar_t folded(wchar_t c) {
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}
} // namespace

bool TextSearch::matchesAt(const wchar_t* line, int length, int column, const Westring& pattern,
                           const Options& options) {
    // The caller keeps column + n at most length, so the loop never reads past the line.
    const int n = pattern.length();
    for (int k = 0; k < n; ++k) {
        wchar_t a = line[column + k], b = pattern[k];
        if (a != b && (options.caseSensitive || folded(a) != folded(b))) return false;
    }
    if (!options.wholeWord) return true;
    if (column > 0 && WordChars::isWordChar(line[column - 1])) return false;
    // Reaching the line end counts as a word boundary, just like a non-word character.
    return column + n >= length || !WordChars::isWordChar(line[column + n]);
}

bool TextSearch::find(const TextBuffer& text, const Westring& pattern, TextPosition from,
                      const Options& options, TextPosition& found, const StopCheck& stop) {
    const int n = pattern.length();
    if (n == 0) return false;
    const int step = options.reverse ? -1 : 1;
    int checked = 0;
    for (int line = from.line; line >= 0 && line < text.lineCount(); line += step) {
        // The counter is raised before the test, so the first look comes at the 4096th line and
        // then after every further 4096 lines.
        if (stop && ++checked % kLinesPerStopCheck == 0 && stop()) return false;
        const int length = text.lineLength(line);
        const int lastStart = length - n;
        // A line shorter than the pattern cannot hold it.
        if (lastStart < 0) continue;
        const wchar_t* s = text.line(line);
        if (options.reverse) {
            // On the starting line the start column is lowered to the last one where the pattern
            // still fits.
            int column = line == from.line ? std::min(from.column, lastStart) : lastStart;
            for (; column >= 0; --column)
                if (matchesAt(s, length, column, pattern, options))
                    return found = {line, column}, true;
        } else {
            // A from.column past lastStart simply skips that line.
            for (int column = line == from.line ? from.column : 0; column <= lastStart; ++column)
                if (matchesAt(s, length, column, pattern, options))
                    return found = {line, column}, true;
        }
    }
    return false;
}

bool TextSearch::step(const TextBuffer& text, TextPosition& at, bool reverse) {
    if (!reverse) {
        // A column equal to the line length is the place after its last character, so it is
        // visited before moving on.
        if (at.column < text.lineLength(at.line)) {
            ++at.column;
            return true;
        }
        if (at.line + 1 >= text.lineCount()) return false;
        at = {at.line + 1, 0};
        return true;
    }
    if (at.column > 0) {
        --at.column;
        return true;
    }
    if (at.line == 0) return false;
    at = {at.line - 1, text.lineLength(at.line - 1)};
    return true;
}

} // namespace VNEditor
