/*
 * Turns movement keys into cursor positions. handle strips Shift and maps Ctrl+keypad digits to
 * grey keys. Up, Down and the page keys go through vertical, pageUp and pageDown; all other keys
 * are resolved by target and applied with Editor::moveCursor using the caller's extend flag.
 * editor.desiredColumn carries a display column across vertical moves and is reset to -1 by every
 * other move. Word motion relies on WordChars, and matchingBracket scans across lines.
 */
#include "editor/EditorMotion.h"

#include "console/KeyCodes.h"
#include "editor/Editor.h"
#include "editor/WordChars.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cwchar>

namespace VNEditor {

namespace {

// Ctrl with a keypad digit stands for the grey key of that digit.
uint32_t keypadEquivalent(uint32_t code) {
    // Shift is masked off first, so Ctrl+Shift+keypad digits map too, but to the grey key without
    // Shift; the caller decides extend from the original code. Digits 2, 5 and 8 map to nothing
    // and stay free for bookmarks.
    switch (code & ~kbShiftFlag) {
    case kbCtrlKeypadDigit(1):
        return kbCtrlEnd;
    case kbCtrlKeypadDigit(3):
        return kbCtrlPgDn;
    case kbCtrlKeypadDigit(4):
        return kbCtrlLeft;
    case kbCtrlKeypadDigit(6):
        return kbCtrlRight;
    case kbCtrlKeypadDigit(7):
        return kbCtrlHome;
    case kbCtrlKeypadDigit(9):
        return kbCtrlPgUp;
    default:
        return 0;
    }
}

bool isWord(const wchar_t* s, int i) {
    return WordChars::isWordChar(s[i]);
}

} // namespace

uint32_t EditorMotion::withoutShift(uint32_t code) {
    if (uint32_t key = keypadEquivalent(code)) return key;
    return code & ~kbShiftFlag;
}

bool EditorMotion::isMovementKey(uint32_t code) {
    switch (withoutShift(code)) {
    case kbLeft:
    case kbRight:
    case kbUp:
    case kbDown:
    case kbHome:
    case kbEnd:
    case kbPgUp:
    case kbPgDn:
    case kbCtrlLeft:
    case kbCtrlRight:
    case kbCtrlHome:
    case kbCtrlEnd:
    case kbCtrlPgUp:
    case kbCtrlPgDn:
        return true;
    default:
        return false;
    }
}

// At column 0 the cursor goes to the end of the previous line, or stays put at the very start.
// Otherwise the column is clamped to the line length, then the scan skips back over non-word
// characters and then over the word. E.g. "foo  bar" with the cursor at 7 lands at 5.
TextPosition EditorMotion::wordLeft(const Editor& editor) {
    TextPosition p = editor.cursor;
    if (p.column == 0) {
        if (p.line == 0) return p;
        return {p.line - 1, editor.text.lineLength(p.line - 1)};
    }
    const wchar_t* s = editor.text.line(p.line);
    int c = std::min(p.column, editor.text.lineLength(p.line));
    while (c > 0 && !isWord(s, c - 1))
        --c;
    while (c > 0 && isWord(s, c - 1))
        --c;
    return {p.line, c};
}

// Brief mode skips any gap and then the word, stopping at the word's end. The default mode skips
// the rest of the word and then the gap, stopping at the next word's start, and wraps to the next
// line at the line end. E.g. "foo  bar" from column 0: brief gives 3, the default gives 5.
TextPosition EditorMotion::wordRight(const Editor& editor, bool brief) {
    TextPosition p = editor.cursor;
    const wchar_t* s = editor.text.line(p.line);
    const int length = editor.text.lineLength(p.line);
    int c = p.column;
    if (brief) {
        while (c < length && !isWord(s, c))
            ++c;
        while (c < length && isWord(s, c))
            ++c;
        return {p.line, c};
    }
    while (c < length && isWord(s, c))
        ++c;
    while (c < length && !isWord(s, c))
        ++c;
    if (c >= length && p.line + 1 < editor.text.lineCount()) return {p.line + 1, 0};
    return {p.line, c};
}

// The start counts as depth 1; copies of it deepen, and a partner that brings depth to 0 is the
// match. The scan skips empty lines and fails at either end of the text. E.g. "(a(b)c)" from
// column 0 finds column 6.
bool EditorMotion::matchingBracket(const Editor& editor, TextPosition& found) {
    static const wchar_t kOpen[] = L"([{<", kClose[] = L")]}>";
    TextPosition p = editor.cursor;
    if (p.column >= editor.text.lineLength(p.line)) return false;
    const wchar_t c = editor.text.line(p.line)[p.column];
    const wchar_t* open = wcschr(kOpen, c);
    const wchar_t* close = wcschr(kClose, c);
    // The !c test excludes the terminating null, which wcschr would otherwise match.
    if (!c || (!open && !close)) return false;
    const wchar_t partner = open ? kClose[open - kOpen] : kOpen[close - kClose];
    const int step = open ? 1 : -1;
    int depth = 0;
    int line = p.line, column = p.column;
    for (;;) {
        const wchar_t* s = editor.text.line(line);
        if (s[column] == c) ++depth;
        if (s[column] == partner && --depth == 0) {
            found = {line, column};
            return true;
        }
        column += step;
        while (column < 0 || column >= editor.text.lineLength(line)) {
            line += step;
            if (line < 0 || line >= editor.text.lineCount()) return false;
            column = step > 0 ? 0 : editor.text.lineLength(line) - 1;
        }
    }
}

// Left stops at column 0, but Right past the line end wraps to the next line's start. Ctrl+Home
// and Ctrl+End use the visible rows, while Ctrl+PgUp and Ctrl+PgDn use the whole text.
TextPosition EditorMotion::target(Editor& editor, uint32_t code) {
    const TextPosition p = editor.cursor;
    const int length = editor.text.lineLength(p.line);
    const int last = editor.text.lineCount() - 1;
    switch (code) {
    case kbLeft:
        return {p.line, std::max(0, p.column - 1)};
    case kbRight:
        if (p.column < length) return {p.line, p.column + 1};
        return p.line < last ? TextPosition{p.line + 1, 0} : p;
    case kbHome:
        return {p.line, 0};
    case kbEnd:
        return {p.line, length};
    case kbCtrlLeft:
        return wordLeft(editor);
    case kbCtrlRight:
        return wordRight(editor, settings().BriefWordRight);
    case kbCtrlHome:
        return {editor.topLine, 0};
    case kbCtrlEnd: {
        int line = std::min(editor.topLine + editor.textRows() - 1, last);
        return {line, editor.text.lineLength(line)};
    }
    case kbCtrlPgUp:
        return {0, 0};
    case kbCtrlPgDn:
        return editor.text.end();
    default:
        return p;
    }
}

// The target line is clamped to the text. The display column is captured only when desiredColumn
// is -1, and it is written back after moveCursor so that a run of Up and Down keys keeps aiming at
// the same column across short lines.
void EditorMotion::vertical(Editor& editor, int lines, bool extend) {
    const int line = std::max(0, std::min(editor.cursor.line + lines, editor.text.lineCount() - 1));
    if (editor.desiredColumn < 0)
        editor.desiredColumn = editor.displayColumn(editor.cursor.line, editor.cursor.column);
    const int desired = editor.desiredColumn;
    editor.moveCursor({line, editor.columnAtDisplay(line, desired)}, extend);
    editor.desiredColumn = desired;
}

void EditorMotion::pageUp(Editor& editor, bool extend) {
    if (editor.topLine == 0) {
        editor.moveCursor({0, 0}, extend);
        editor.desiredColumn = -1;
        return;
    }
    // The page scrolls by textRows - 4, at least 1, and the cursor moves by the lines actually
    // scrolled. E.g. 20 rows and topLine 10 give a step of 16, top 0, and the cursor moves up 10.
    const int step = std::max(1, editor.textRows() - 4);
    const int top = std::max(0, editor.topLine - step);
    const int moved = editor.topLine - top;
    editor.setTopLine(top);
    vertical(editor, -moved, extend);
}

void EditorMotion::pageDown(Editor& editor, bool extend) {
    const int rows = editor.textRows();
    // When the rest of the text fits on screen, the cursor goes to the end of the last visible
    // line.
    if (editor.text.lineCount() - editor.topLine <= rows) {
        editor.moveCursor(target(editor, kbCtrlEnd), extend);
        editor.desiredColumn = -1;
        return;
    }
    const int old = editor.topLine;
    editor.setTopLine(old + std::max(1, rows - 4));
    // The cursor follows by topLine's actual change after setTopLine, not by the step that was
    // asked for.
    vertical(editor, editor.topLine - old, extend);
}

bool EditorMotion::handle(Editor& editor, uint32_t code, bool extend) {
    if (!isMovementKey(code)) return false;
    code = withoutShift(code);
    switch (code) {
    case kbUp:
        vertical(editor, -1, extend);
        return true;
    case kbDown:
        vertical(editor, 1, extend);
        return true;
    case kbPgUp:
        pageUp(editor, extend);
        return true;
    case kbPgDn:
        pageDown(editor, extend);
        return true;
    default:
        break;
    }
    editor.moveCursor(target(editor, code), extend);
    editor.desiredColumn = -1;
    return true;
}

} // namespace VNEditor
