#pragma once

#include "editor/Selection.h"
#include "editor/TextPosition.h"
#include "foundation/Westring.h"

namespace VNEditor {

// One recorded change: at `start` the text `removed` was replaced by the
// text that now runs from `start` to `insertedEnd`. Undoing it removes that
// stretch and puts `removed` back. The cursor before and after the change
// and the selection before it are restored with it.
struct UndoItem {
    Westring removed;
    TextPosition start;
    TextPosition insertedEnd;
    TextPosition cursorBefore;
    TextPosition cursorAfter;
    Selection selectionBefore;
    // Characters typed one after another on one line are kept in one item,
    // which grows while the typing goes on.
    bool typing = false;
};

} // namespace VNEditor
