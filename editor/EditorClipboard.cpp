/*
 * Moves text between the editor's selection and the program clipboard; paste checks the line
 * lengths it would produce, then deletes the selection and inserts at the cursor.
 */
#include "editor/EditorClipboard.h"

#include "dialogs/Clipboard.h"
#include "editor/Editor.h"

namespace VNEditor {

void EditorClipboard::copy(Editor& editor, bool append) {
    if (editor.selection.empty()) return;
    Westring text = editor.selectedText();
    if (append)
        Clipboard::program().append(text);
    else
        Clipboard::program().copy(text);
}

// With no word at the cursor, whatever is already selected gets copied.
void EditorClipboard::copyWord(Editor& editor) {
    TextPosition from, to;
    if (editor.wordAtCursor(from, to)) {
        editor.selection.set(from, to);
        editor.cursor = to;
        editor.redrawAll = true;
    }
    copy(editor, false);
}

void EditorClipboard::cut(Editor& editor, bool append) {
    copy(editor, append);
    editor.deleteSelection();
}

void EditorClipboard::paste(Editor& editor) {
    Clipboard& clipboard = Clipboard::program();
    Westring text = clipboard.text();
    if (text.empty()) return;
    // Measure the longest line the paste makes before changing anything.
    TextPosition at = editor.selection.empty() ? editor.cursor : editor.selection.start();
    TextPosition to = editor.selection.empty() ? editor.cursor : editor.selection.end();
    // The check measures the lines the paste would produce: the head of the first line, the
    // clipboard text, then the tail of the last line.
    Westring tail(editor.text.line(to.line) + to.column);
    Westring head(editor.text.line(at.line), at.column);
    Westring joined = head + text + tail;
    const int length = joined.length();
    int lineStart = 0, longest = 0;
    // i == length closes the final line, which has no newline after it.
    for (int i = 0; i <= length; ++i) {
        if (i == length || joined[i] == L'\n') {
            if (i - lineStart > longest) longest = i - lineStart;
            lineStart = i + 1;
        }
    }
    if (longest > Editor::kMaxLineLength) return;
    editor.deleteSelection();
    // deleteSelection() leaves the cursor at the selection's start, so the text goes where the
    // selection was.
    editor.replace(editor.cursor, editor.cursor, text);
}

} // namespace VNEditor
