#pragma once

#include <cstdint>

namespace VNEditor {

class Editor;

// The keys that change the text: typing and overstrike, line splitting with
// auto-indent, copying from the line above, the deletions, line deletion
// and duplication, and indenting. Every change is recorded for undo.
class EditorTyping {
public:
    // Inserts (overstrike: replaces) one character; an active selection is
    // replaced by it. A line of kMaxLineLength characters takes no more.
    static void type(Editor& editor, wchar_t c);
    // Enter, Alt-Enter (a new line below) and Shift-Enter (a new line above).
    static void splitLine(Editor& editor);
    static void openLineBelow(Editor& editor);
    static void openLineAbove(Editor& editor);
    // Ctrl-Space / Alt-Space.
    static void copyCharacterFromAbove(Editor& editor);
    static void copyRestFromAbove(Editor& editor);
    static void deleteForward(Editor& editor);
    static void deleteBackward(Editor& editor);
    static void deleteWordBackward(Editor& editor);
    static void deleteLine(Editor& editor);
    static void duplicateLine(Editor& editor);
    // Alt-Right / Alt-Left: the cursor line or the selected lines by
    // `IndentWidth` columns, as one change.
    static void indent(Editor& editor, bool right);
};

} // namespace VNEditor
