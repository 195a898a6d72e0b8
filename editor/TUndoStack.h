#pragma once

#include "editor/UndoItem.h"
#include "foundation/TObjectStore.h"

namespace VNEditor {

// The undo or the redo stack: newest item last, at most kMaxItems items;
// pushing onto a full stack drops the oldest.
class TUndoStack : public TObjectStore<UndoItem> {
public:
    static constexpr int kMaxItems = 1000;

    void push(UndoItem* item);
    // Takes the newest item (the caller owns it); null when empty.
    UndoItem* pop();
    UndoItem* top() { return count() ? peek(count() - 1) : nullptr; }
    void copyFrom(const TUndoStack& other);
};

} // namespace VNEditor
