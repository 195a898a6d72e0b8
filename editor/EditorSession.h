#pragma once

#include "foundation/Westring.h"

#include <cstdint>

class CConsole;
struct HISTREC;

namespace VNEditor {

class Editor;

// One run of the editor on a file, on the whole console screen: opening
// (or creating) the file, the key loop, and leaving, which remembers the
// position, encoding, undo history and bookmarks of the file for the next
// visit within this run. The screen under the editor comes back when it
// ends.
class EditorSession {
public:
    // Edits fileName. A start offset >= 0 is a byte offset the cursor is put
    // at (with selectionLength characters selected from there). Returns
    // false when nothing was edited: the file could not be opened, or the
    // user did not want it created.
    static bool edit(const Westring& fileName, int64_t startOffset = -1, int selectionLength = 0);

    // The steps of edit(), for callers that drive the editor themselves.
    static bool open(Editor& editor, const Westring& fileName, int64_t startOffset,
                     int selectionLength);
    static void run(Editor& editor);
    static void remember(const Editor& editor);

private:
    static void restore(Editor& editor, HISTREC& record, bool positionGiven);
};

} // namespace VNEditor
