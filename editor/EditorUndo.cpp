/*
 * Undo and redo share revert, which takes the top item of one stack, swaps the text it inserted
 * back for the text it removed, and pushes the inverse change onto the other stack, so the
 * opposite command replays it. The stack being read must therefore describe the current text.
 */
#include "editor/EditorUndo.h"

#include "editor/Editor.h"

#include <memory>

namespace VNEditor {

void EditorUndo::undo(Editor& editor) {
    revert(editor, editor.undo, editor.redo);
}

void EditorUndo::redo(Editor& editor) {
    revert(editor, editor.redo, editor.undo);
}

void EditorUndo::revert(Editor& editor, TUndoStack& from, TUndoStack& to) {
    UndoItem* top = from.top();
    if (!top) return;
    editor.redrawAll = true;
    // A history kept from an earlier visit may not fit a file changed since.
    if (editor.text.clamp(top->start) != top->start ||
        editor.text.clamp(top->insertedEnd) != top->insertedEnd || top->insertedEnd < top->start) {
        from.clear();
        return;
    }
    // The first press moves only the cursor; the next press, with the cursor now at cursorAfter,
    // reverts the change.
    if (editor.cursor != top->cursorAfter) {
        editor.selection.clear();
        editor.setCursor(top->cursorAfter);
        return;
    }
    std::unique_ptr<UndoItem> item(from.pop());
    auto* inverse = new UndoItem;
    // The inverse removes what the item inserted and covers the restored text, from start to the
    // new end.
    inverse->removed = editor.text.text(item->start, item->insertedEnd);
    editor.text.remove(item->start, item->insertedEnd);
    TextPosition end =
        item->removed.empty() ? item->start : editor.text.insert(item->start, item->removed);
    editor.adjustBookmarks(item->start, item->insertedEnd, end);
    editor.textChangedAt(item->start.line);
    inverse->start = item->start;
    inverse->insertedEnd = end;
    inverse->cursorBefore = item->cursorAfter;
    inverse->cursorAfter = item->cursorBefore;
    // The selection is recorded before the item's own selection replaces it.
    inverse->selectionBefore = editor.selection;
    to.push(inverse);
    editor.selection = item->selectionBefore;
    editor.setCursor(item->cursorBefore);
    editor.modified = true;
}

} // namespace VNEditor
