#pragma once

#include "editor/FileState.h"
#include "editor/Selection.h"
#include "editor/TUndoStack.h"
#include "editor/TextBuffer.h"
#include "editor/TextPosition.h"
#include "foundation/Westring.h"
#include "viewer/LineColouring.h"

#include <cstdint>
#include <memory>

class CConsole;

namespace VNEditor {

// The state of one editing session: the text, the cursor and view, the
// selection, undo and redo, bookmarks, the file's format and flags. The
// command classes (EditorMotion, EditorTyping, EditorClipboard, EditorSearch,
// EditorFile...) work on it; EditorSession runs the loop.
//
// Every change of the text goes through replace(), which records it for
// undo and keeps the bookmarks in step. Application thread only.
class Editor {
public:
    static constexpr int kBookmarks = 10;
    static constexpr int kMaxLineLength = TextBuffer::kMaxLineLength;

    explicit Editor(CConsole& console);

    CConsole& console() const { return m_console; }
    // Text rows: the screen less the status row and the label row.
    int textRows() const;
    int screenColumns() const;

    // Replaces the text between two ordered positions and records the
    // change; the cursor goes to `cursorAfter` (or to the end of the new
    // text when none is given). Marks the file modified.
    void replace(TextPosition from, TextPosition to, const Westring& text);
    void replace(TextPosition from, TextPosition to, const Westring& text, TextPosition cursorAfter,
                 bool typing = false);
    // Deletes the selection as one change; false when there was none.
    bool deleteSelection();
    Westring selectedText() const;

    // Moves the cursor (clamped to the text) and forgets the desired column.
    void setCursor(TextPosition p);
    // Moves the cursor and, when extending, moves the selection's moving
    // end with it (starting a selection at the old cursor when none is
    // active).
    void moveCursor(TextPosition p, bool extend);
    // The screen column of a character index, tabs expanded, and back.
    int displayColumn(int line, int column) const;
    int columnAtDisplay(int line, int display) const;
    // Keeps the cursor inside the text rows and columns of the screen.
    void scrollToCursor();
    // Shows `line` `rowsBelowTop` rows below the top of the screen.
    void showLineAt(int line, int rowsBelowTop);
    void setTopLine(int top);

    void setModified() { modified = true; }
    // Returns the word around the cursor (a word character under it or just
    // before it) as a range; false when there is none.
    bool wordAtCursor(TextPosition& from, TextPosition& to) const;

    TextBuffer text;
    Westring fileName;
    FileState format;
    TextPosition cursor;
    // Display column kept by vertical moves; -1 none.
    int desiredColumn = -1;
    int topLine = 0;
    int leftColumn = 0;
    Selection selection;
    TUndoStack undo;
    TUndoStack redo;
    TextPosition bookmarks[kBookmarks];
    int invalidLines = 0;

    // Syntax colouring: null when off. The colouring state at the start of
    // the top line is kept while neither the top line nor any line above it
    // changes.
    std::unique_ptr<LineColourer> colourer;
    std::unique_ptr<ColourState> topState;
    int topStateLine = -1;
    // Forgets the kept state when a change reaches lines at or above it.
    void textChangedAt(int line) {
        if (line < topStateLine) topStateLine = -1;
    }

    bool modified = false;
    bool markMode = false;
    bool literalNext = false;
    bool redrawAll = true;
    bool leaving = false;

    // Moves the bookmarks after a change of [from, oldEnd) into text
    // ending at newEnd.
    void adjustBookmarks(TextPosition from, TextPosition oldEnd, TextPosition newEnd);

private:
    bool mergeTyping(TextPosition from, TextPosition to, const Westring& text, TextPosition end);

    CConsole& m_console;
};

} // namespace VNEditor
