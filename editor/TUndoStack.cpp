/*
 * Keeps items oldest first; pop hands back the newest, and copyFrom clears this stack and fills it
 * with copies of the other's items.
 */
#include "editor/TUndoStack.h"

namespace VNEditor {

void TUndoStack::push(UndoItem* item) {
    if (count() >= kMaxItems) {
        at(0);
        remove();
    }
    append(item);
}

UndoItem* TUndoStack::pop() {
    if (!count()) return nullptr;
    at(count() - 1);
    return detach();
}

void TUndoStack::copyFrom(const TUndoStack& other) {
    clear();
    for (int i = 0; i < other.count(); ++i)
        append(new UndoItem(*other.peek(i)));
}

} // namespace VNEditor
