/*
 * Implements the editing session's core operations. Every text change passes through replace(),
 * which edits the TextBuffer, shifts bookmarks and drops kept colouring state. It then either
 * grows the last typed undo item or pushes a new one, clears redo and moves the cursor.
 * displayColumn() and columnAtDisplay() share the same tab expansion, and scrollToCursor() uses
 * it.
 */
#include "editor/Editor.h"

#include "console/CConsole.h"
#include "editor/WordChars.h"
#include "shell/Settings.h"

#include <algorithm>

namespace VNEditor {

namespace {
// A cursorAfter value that replace() swaps for the end of the inserted text.
const TextPosition kAtEnd{-1, -1};

// A configured width outside 1..8 falls back to 8, so the tab arithmetic below never divides by
// zero.
int tabWidth() {
    int width = settings().TabWidth;
    return width < 1 || width > 8 ? 8 : width;
}
} // namespace

Editor::Editor(CConsole& console) : m_console(console) {
    for (TextPosition& mark : bookmarks)
        mark = {-1, -1};
}

int Editor::textRows() const {
    return std::max(1, m_console.rows() - 2);
}

int Editor::screenColumns() const {
    return m_console.columns();
}

void Editor::replace(TextPosition from, TextPosition to, const Westring& newText) {
    replace(from, to, newText, kAtEnd);
}

void Editor::replace(TextPosition from, TextPosition to, const Westring& newText,
                     TextPosition cursorAfter, bool typing) {
    const Selection selectionBefore = selection;
    const TextPosition cursorBefore = cursor;
    Westring removed;
    if (from != to) {
        removed = text.text(from, to);
        text.remove(from, to);
    }
    TextPosition end = newText.empty() ? from : text.insert(from, newText);
    adjustBookmarks(from, to, end);
    textChangedAt(from.line);
    if (cursorAfter == kAtEnd) cursorAfter = end;
    // Only a pure insertion typed by the user may join the previous undo item; a change that
    // removed text always gets its own item, so undo can give that text back.
    if (!(typing && removed.empty() && mergeTyping(from, to, newText, end))) {
        auto* item = new UndoItem;
        item->removed = std::move(removed);
        item->start = from;
        item->insertedEnd = end;
        item->cursorBefore = cursorBefore;
        item->cursorAfter = cursorAfter;
        item->selectionBefore = selectionBefore;
        item->typing = typing;
        undo.push(item);
    }
    // This also keeps a merged item's cursorAfter current, which mergeTyping() compares with the
    // cursor on the next keystroke.
    if (UndoItem* top = undo.top()) top->cursorAfter = cursorAfter;
    redo.clear();
    cursor = cursorAfter;
    desiredColumn = -1;
    modified = true;
    redrawAll = true;
}

// Typing goes on where the previous typed item ended, on one line: that
// item grows instead of a new one being pushed.
bool Editor::mergeTyping(TextPosition from, TextPosition, const Westring& newText,
                         TextPosition end) {
    UndoItem* top = undo.top();
    // This runs before replace() moves the cursor, so cursor is still where the last change left
    // it; a cursor moved away since then starts a new item.
    if (!top || !top->typing || top->insertedEnd != from || top->cursorAfter != cursor)
        return false;
    // Typed text that ends on another line, i.e. contains a line break, closes the run of typing.
    if (end.line != from.line || newText.empty()) return false;
    top->insertedEnd = end;
    return true;
}

void Editor::adjustBookmarks(TextPosition from, TextPosition oldEnd, TextPosition newEnd) {
    for (TextPosition& mark : bookmarks) {
        // Unset marks (line -1) and marks at or before the change stay put; a mark inside the
        // removed range collapses to its start.
        if (mark.line < 0 || mark <= from) continue;
        if (mark < oldEnd) {
            mark = from;
        } else if (mark.line == oldEnd.line) {
            // A mark on the old end's line keeps its distance from that end, e.g. mark (3,10) with
            // change (3,2)-(3,5) into text ending at (4,1) becomes (4,6).
            mark = {newEnd.line, newEnd.column + mark.column - oldEnd.column};
        } else {
            mark.line += newEnd.line - oldEnd.line;
        }
    }
}

bool Editor::deleteSelection() {
    if (selection.empty()) {
        selection.clear();
        return false;
    }
    TextPosition from = selection.start(), to = selection.end();
    replace(from, to, Westring(), from);
    selection.clear();
    return true;
}

Westring Editor::selectedText() const {
    if (selection.empty()) return Westring();
    return text.text(selection.start(), selection.end());
}

void Editor::setCursor(TextPosition p) {
    cursor = text.clamp(p);
    desiredColumn = -1;
}

void Editor::moveCursor(TextPosition p, bool extend) {
    p = text.clamp(p);
    if (extend) {
        if (!selection.active) selection.set(cursor, cursor);
        selection.moving = p;
    }
    cursor = p;
}

// Each tab moves to the next multiple of the width; with width 8, "a\tb" puts column 2 (the b) at
// display 8.
int Editor::displayColumn(int line, int column) const {
    const wchar_t* s = text.line(line);
    const int width = tabWidth();
    int display = 0;
    for (int i = 0; i < column && s[i]; ++i)
        display = s[i] == L'\t' ? (display / width + 1) * width : display + 1;
    return display;
}

// Returns the index of the first character that would end past display, so a position inside a tab
// maps to the tab: on "a\tb" with width 8, display 5 gives 1.
int Editor::columnAtDisplay(int line, int display) const {
    const wchar_t* s = text.line(line);
    const int width = tabWidth();
    int d = 0, i = 0;
    for (; s[i]; ++i) {
        int next = s[i] == L'\t' ? (d / width + 1) * width : d + 1;
        if (next > display) break;
        d = next;
    }
    return i;
}

void Editor::setTopLine(int top) {
    top = std::min(top, text.lineCount() - 1);
    topLine = std::max(0, top);
    redrawAll = true;
}

void Editor::showLineAt(int line, int rowsBelowTop) {
    setTopLine(line > rowsBelowTop ? line - rowsBelowTop : 0);
}

void Editor::scrollToCursor() {
    const int rows = textRows();
    if (cursor.line < topLine) setTopLine(cursor.line);
    if (cursor.line >= topLine + rows) setTopLine(cursor.line - rows + 1);
    const int width = screenColumns();
    const int display = displayColumn(cursor.line, cursor.column);
    const int oldLeft = leftColumn;
    // This scrolls right in steps of 4 until the cursor's display column fits in the screen width.
    while (display - leftColumn >= width)
        leftColumn += 4;
    const int lineWidth = displayColumn(cursor.line, text.lineLength(cursor.line));
    // This scrolls back left while the cursor is off the left edge or fewer than 8 columns of the
    // line remain visible, never going below 0.
    while (leftColumn > 0 && (display - leftColumn < 0 || lineWidth - leftColumn < 8))
        leftColumn -= 4;
    if (leftColumn != oldLeft) redrawAll = true;
}

bool Editor::wordAtCursor(TextPosition& from, TextPosition& to) const {
    const wchar_t* s = text.line(cursor.line);
    const int length = text.lineLength(cursor.line);
    int c = cursor.column;
    // A word character must be under the cursor or just before it, so a cursor right after a word
    // still finds that word.
    if (!(c < length && WordChars::isWordChar(s[c])) && !(c > 0 && WordChars::isWordChar(s[c - 1])))
        return false;
    int start = c, end = c;
    while (start > 0 && WordChars::isWordChar(s[start - 1]))
        --start;
    while (end < length && WordChars::isWordChar(s[end]))
        ++end;
    from = {cursor.line, start};
    to = {cursor.line, end};
    return true;
}

} // namespace VNEditor
