/*
 * Turns the editing keys into calls to editor.replace, which takes a range, the text to put in its
 * place and, in most calls, where the cursor ends. The helpers in the anonymous namespace work out
 * indentation and shifted lines from settings() (AutoIndent, IndentWidth), and OverStrike decides
 * between replacing and inserting. Most commands first delete or clear the selection, so they act
 * on the cursor alone.
 */
#include "editor/EditorTyping.h"

#include "editor/Editor.h"
#include "editor/EditorMotion.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cwchar>

namespace VNEditor {

namespace {

// An empty string counts as blank.
bool isBlank(const wchar_t* s) {
    for (; *s; ++s)
        if (*s != L' ' && *s != L'\t') return false;
    return true;
}

Westring leadingWhiteSpace(const wchar_t* s) {
    int n = 0;
    while (s[n] == L' ' || s[n] == L'\t')
        ++n;
    return Westring(s, n);
}

// The indentation a new line takes with auto-indent: that of `line`, or,
// when it is blank, of the nearest line above with text.
Westring autoIndent(const Editor& editor, int line) {
    if (!settings().AutoIndent) return Westring();
    for (int i = line; i >= 0; --i)
        if (!isBlank(editor.text.line(i))) return leadingWhiteSpace(editor.text.line(i));
    return Westring();
}

// Where the column `display` of the line above the cursor falls; false on
// the first line.
bool columnAbove(const Editor& editor, int& column) {
    // Also false when the cursor's display column falls at or past the end of the line above,
    // since there is no character to copy.
    if (editor.cursor.line == 0) return false;
    const int display = editor.displayColumn(editor.cursor.line, editor.cursor.column);
    column = editor.columnAtDisplay(editor.cursor.line - 1, display);
    return column < editor.text.lineLength(editor.cursor.line - 1);
}

// Right adds width spaces; left strips leading blanks until width columns are gone, a tab counting
// as a full width. Example, width 4: "      x" (six spaces) becomes "  x", and "  \tx" becomes "x"
// because the tab lifts the count from 2 to 6.
Westring shifted(const wchar_t* s, bool right, int width) {
    if (right) {
        Westring out;
        for (int i = 0; i < width; ++i)
            out += L' ';
        return out + s;
    }
    int removed = 0, columns = 0;
    while (columns < width && (s[removed] == L' ' || s[removed] == L'\t')) {
        columns += s[removed] == L'\t' ? width : 1;
        ++removed;
    }
    return Westring(s + removed);
}

} // namespace

void EditorTyping::type(Editor& editor, wchar_t c) {
    editor.markMode = false;
    editor.deleteSelection();
    const TextPosition at = editor.cursor;
    const int length = editor.text.lineLength(at.line);
    const TextPosition after{at.line, at.column + 1};
    // Overstrike replaces only inside the line; at the line end it inserts like normal typing.
    if (settings().OverStrike && at.column < length) {
        editor.replace(at, after, Westring(&c, 1), after);
        return;
    }
    // The length limit is checked only on the insert path, since overstrike does not lengthen the
    // line.
    if (length >= Editor::kMaxLineLength) return;
    editor.replace(at, at, Westring(&c, 1), after, true);
}

void EditorTyping::splitLine(Editor& editor) {
    editor.deleteSelection();
    Westring indent = autoIndent(editor, editor.cursor.line);
    editor.replace(editor.cursor, editor.cursor, L"\n" + indent);
}

void EditorTyping::openLineBelow(Editor& editor) {
    editor.selection.clear();
    // With the cursor at the line end, splitLine leaves the current line whole and indents the new
    // one like it.
    editor.setCursor({editor.cursor.line, editor.text.lineLength(editor.cursor.line)});
    splitLine(editor);
}

void EditorTyping::openLineAbove(Editor& editor) {
    editor.selection.clear();
    const int line = editor.cursor.line;
    Westring indent =
        settings().AutoIndent ? leadingWhiteSpace(editor.text.line(line)) : Westring();
    // The indent comes from this line itself, even when it is blank, and the cursor ends after the
    // indent on the new line, which now has the original line's index.
    editor.replace({line, 0}, {line, 0}, indent + L"\n", {line, indent.length()});
}

void EditorTyping::copyCharacterFromAbove(Editor& editor) {
    int column;
    if (!columnAbove(editor, column)) return;
    // Going through type applies overstrike and the line-length limit to the copied character.
    type(editor, editor.text.line(editor.cursor.line - 1)[column]);
}

void EditorTyping::copyRestFromAbove(Editor& editor) {
    int column;
    if (!columnAbove(editor, column)) return;
    editor.deleteSelection();
    Westring rest(editor.text.line(editor.cursor.line - 1) + column);
    // The whole rest must fit within kMaxLineLength; otherwise nothing is copied.
    if (editor.text.lineLength(editor.cursor.line) + rest.length() > Editor::kMaxLineLength) return;
    editor.replace(editor.cursor, editor.cursor, rest);
}

void EditorTyping::deleteForward(Editor& editor) {
    if (editor.deleteSelection()) return;
    const TextPosition at = editor.cursor;
    // At the end of a line the line break is removed, joining the next line to this one.
    if (at.column < editor.text.lineLength(at.line))
        editor.replace(at, {at.line, at.column + 1}, Westring(), at);
    else if (at.line + 1 < editor.text.lineCount())
        editor.replace(at, {at.line + 1, 0}, Westring(), at);
}

void EditorTyping::deleteBackward(Editor& editor) {
    if (editor.deleteSelection()) return;
    const TextPosition at = editor.cursor;
    if (at.column > 0) {
        editor.replace({at.line, at.column - 1}, at, Westring());
    } else if (at.line > 0) {
        // At column 0 the previous line's break is removed, joining the two lines.
        editor.replace({at.line - 1, editor.text.lineLength(at.line - 1)}, at, Westring());
    }
}

void EditorTyping::deleteWordBackward(Editor& editor) {
    if (editor.deleteSelection()) return;
    const TextPosition from = EditorMotion::wordLeft(editor);
    // Nothing is removed when wordLeft finds no earlier position.
    if (from != editor.cursor) editor.replace(from, editor.cursor, Westring());
}

void EditorTyping::deleteLine(Editor& editor) {
    editor.selection.clear();
    const int line = editor.cursor.line, last = editor.text.lineCount() - 1;
    // A line with a line after it is removed together with its break; the last line takes the
    // break before it instead; a single line is only emptied, so the text always keeps a line.
    if (line < last)
        editor.replace({line, 0}, {line + 1, 0}, Westring(), {line, 0});
    else if (line > 0)
        editor.replace({line - 1, editor.text.lineLength(line - 1)},
                       {line, editor.text.lineLength(line)}, Westring(), {line - 1, 0});
    else if (editor.text.lineLength(0) > 0)
        editor.replace({0, 0}, {0, editor.text.lineLength(0)}, Westring(), {0, 0});
}

void EditorTyping::duplicateLine(Editor& editor) {
    editor.selection.clear();
    const int line = editor.cursor.line;
    Westring copy = L"\n" + Westring(editor.text.line(line));
    // The copy goes in after the line's end, and the cursor stays on the original line.
    editor.replace({line, editor.text.lineLength(line)}, {line, editor.text.lineLength(line)}, copy,
                   editor.cursor);
}

void EditorTyping::indent(Editor& editor, bool right) {
    int first = editor.cursor.line, last = first;
    const bool selected = !editor.selection.empty();
    if (selected) {
        first = editor.selection.start().line;
        last = editor.selection.end().line;
        if (last > first && editor.selection.end().column == 0) --last;
    }
    const int width = std::max(1, settings().IndentWidth);
    Westring before = editor.text.text({first, 0}, {last, editor.text.lineLength(last)});
    Westring after;
    for (int i = first; i <= last; ++i) {
        if (i > first) after += L'\n';
        after += shifted(editor.text.line(i), right, width);
    }
    // Nothing is recorded when no line changes, as when shifting unindented lines left.
    if (after.sameAs(before)) return;
    const int cursorLine = editor.cursor.line;
    // The cursor column moves by the change in its own line's length, never below 0. Example:
    // width 4 shifted right moves column 3 to 7.
    const int delta =
        static_cast<int>(wcslen(shifted(editor.text.line(cursorLine), right, width).c_str())) -
        editor.text.lineLength(cursorLine);
    const Selection kept = editor.selection;
    const TextPosition cursor{cursorLine, std::max(0, editor.cursor.column + delta)};
    editor.replace({first, 0}, {last, editor.text.lineLength(last)}, after, cursor);
    if (selected) {
        // The selection is put back after the replace, clamped to the new line lengths.
        editor.selection = kept;
        editor.selection.anchor = editor.text.clamp(kept.anchor);
        editor.selection.moving = editor.text.clamp(kept.moving);
    }
}

} // namespace VNEditor
