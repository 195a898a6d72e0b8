#pragma once

namespace VNEditor {

class Editor;
class TUndoStack;

// Alt-Backspace and Shift-Alt-Backspace. The first press after the cursor
// moved away from the last change only brings the cursor back to it, so a
// change is never undone out of sight.
class EditorUndo {
public:
    static void undo(Editor& editor);
    static void redo(Editor& editor);

private:
    static void revert(Editor& editor, TUndoStack& from, TUndoStack& to);
};

} // namespace VNEditor
