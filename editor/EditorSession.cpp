/*
 * Opens a file into an Editor, runs the draw-and-key loop until the editor sets leaving, and then
 * writes the file's position, undo stacks, bookmarks and encoding into the shared file-status
 * store, which open reads back on the next visit. edit chains open, run and remember in that
 * order, around a saved screen and console cursor. restore is reached only from open, and only
 * when the store already holds a record for the file name.
 */
#include "editor/EditorSession.h"

#include "console/CConsole.h"
#include "console/KeyCodes.h"
#include "console/MouseEvent.h"
#include "console/Win.h"
#include "dialogs/MessageBox.h"
#include "editor/Editor.h"
#include "editor/EditorFile.h"
#include "editor/EditorKeys.h"
#include "editor/EditorView.h"
#include "viewer/FileStatusStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace VNEditor {

namespace {

// The undo and redo stacks as a file's status record keeps them.
class UndoHistoryCopy : public SavedUndoHistory {
public:
    // restore accepts a record's history only through a dynamic_cast to this type, so a record
    // whose undoHistory holds any other SavedUndoHistory leaves the editor's stacks as they are.
    TUndoStack undo;
    TUndoStack redo;
};

// swprintf writes at most 120 wide characters, so the message is cut at that length.
void warnInvalidEncoding(int lines) {
    wchar_t text[120];
    swprintf(text, 120,
             L"Warning: Invalid encoding found on %d lines. Saving this file will cause corruption",
             lines);
    messageBox(text);
}

} // namespace

bool EditorSession::open(Editor& editor, const Westring& fileName, int64_t startOffset,
                         int selectionLength) {
    editor.fileName = fileName;
    // A null record means no earlier visit, so only the caller's offset and selection reach the
    // load.
    HISTREC* record = FileStatusStore::global().lookup(fileName);
    EditorFile::LoadRequest request;
    request.startOffset = startOffset;
    request.selectionLength = selectionLength;
    if (record) {
        // The viewer's remembered offset counts only when the caller gave none; remember stores -1
        // there, so after an editor visit the record's line and row are used instead.
        if (startOffset < 0 && record->viewerOffset >= 0)
            request.startOffset = record->viewerOffset;
        request.remembered = record->encoding;
        request.rememberedCodePage = record->codePage;
    }
    // The result is read in three ways: ENOENT offers to create the file, any other positive value
    // is an errno shown to the user, and any other non-zero value fails without a message.
    const int error = EditorFile::load(editor, fileName, request);
    if (error == ENOENT) {
        // Any answer but mbYes leaves without editing.
        if (messageBox(L"File does not exist, Create?", fileName.c_str(), mbOkCancel) != mbYes)
            return false;
        // The new file starts from a default FileState (UTF-8, LF), is marked created, and counts
        // as modified from the start.
        editor.format = FileState();
        editor.format.created = true;
        editor.modified = true;
        return true;
    }
    if (error > 0) {
        messageBox(Westring::fromUtf8(strerror(error)), fileName);
        return false;
    }
    if (error != 0) return false;
    // When either the caller or the viewer supplied an offset, restore keeps the cursor placed by
    // the load and brings back only the undo history and bookmarks.
    if (record) restore(editor, *record, request.startOffset >= 0);
    if (editor.invalidLines > 0 && editor.format.encoding == EncodingUtf8)
        warnInvalidEncoding(editor.invalidLines);
    return true;
}

void EditorSession::restore(Editor& editor, HISTREC& record, bool positionGiven) {
    if (auto* history = dynamic_cast<UndoHistoryCopy*>(record.undoHistory.get())) {
        editor.undo.copyFrom(history->undo);
        editor.redo.copyFrom(history->redo);
    }
    // Only as many bookmarks as the smaller of the two arrays holds are copied.
    for (int i = 0; i < Editor::kBookmarks && i < HISTREC::kBookmarks; ++i)
        editor.bookmarks[i] = {record.bookmarks[i].line, record.bookmarks[i].column};
    if (positionGiven) return;
    editor.setTopLine(record.topLine);
    // The cursor row stays above the last two rows of the screen.
    const int row = std::max(0, std::min(record.cursorRow, editor.textRows() - 3));
    const int line = std::min(editor.topLine + row, editor.text.lineCount() - 1);
    // The record keeps a display column, so columnAtDisplay turns it back into a character index,
    // accounting for tabs.
    editor.setCursor({line, editor.columnAtDisplay(line, record.cursorColumn)});
    // A negative remembered offset becomes 0.
    editor.leftColumn = std::max(0, record.horizontalOffset);
}

void EditorSession::remember(const Editor& editor) {
    // The record is written without a null check, unlike the lookup in open.
    HISTREC* record = FileStatusStore::global().obtain(editor.fileName);
    record->topLine = editor.topLine;
    // The row is stored relative to the top line, matching restore's topLine + row.
    record->cursorRow = editor.cursor.line - editor.topLine;
    record->cursorColumn = editor.displayColumn(editor.cursor.line, editor.cursor.column);
    record->horizontalOffset = editor.leftColumn;
    auto history = std::make_unique<UndoHistoryCopy>();
    history->undo.copyFrom(editor.undo);
    history->redo.copyFrom(editor.redo);
    // This replaces whatever history the record held before.
    record->undoHistory = std::move(history);
    for (int i = 0; i < Editor::kBookmarks && i < HISTREC::kBookmarks; ++i)
        record->bookmarks[i] = {editor.bookmarks[i].line, editor.bookmarks[i].column};
    // The viewer then opens the file at the editor's top line.
    record->viewerOffset = -1;
    record->encoding = editor.format.encoding;
    record->codePage = editor.format.codePage;
}

void EditorSession::run(Editor& editor) {
    CConsole& console = editor.console();
    // The first draw of the loop paints the whole screen; after that draw decides what to repaint.
    editor.redrawAll = true;
    while (!editor.leaving) {
        EditorView::draw(editor);
        MouseEvent mouse;
        const uint32_t code = console.getKey(&mouse, -1);
        EditorKeys::handle(editor, code, &mouse);
    }
}

bool EditorSession::edit(const Westring& fileName, int64_t startOffset, int selectionLength) {
    CConsole& console = *CConsole::current();
    // The whole screen is saved and comes back when the editor closes.
    Win screen(0, 0, console.columns() - 1, console.rows() - 1, -1);
    // The console cursor's size and position are saved before the editor runs and put back
    // afterwards, whether or not the file opened.
    const int cursorSize = console.cursorSize();
    const int cursorColumn = console.cursorColumn(), cursorRow = console.cursorRow();
    Editor editor(console);
    const bool opened = open(editor, fileName, startOffset, selectionLength);
    if (opened) {
        // The colourer is picked from the file name, and only once the open has succeeded.
        editor.colourer = LineColourer::forFile(fileName);
        run(editor);
        remember(editor);
    }
    console.setCursorSize(cursorSize);
    console.setCursor(cursorColumn, cursorRow);
    return opened;
}

} // namespace VNEditor
