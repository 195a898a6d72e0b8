#pragma once

#include "editor/TextPosition.h"

#include <cstdint>

namespace VNEditor {

class Editor;

// Cursor movement: each key gives the place the cursor goes to; with Shift
// or in mark mode the selection follows (Editor::moveCursor). Page keys also
// move the view.
class EditorMotion {
public:
    // Handles a movement key; false when the code is not one. `extend` is
    // set when the selection is to follow.
    static bool handle(Editor& editor, uint32_t code, bool extend);
    // The movement keys without Shift, for the Shift forms and mark mode.
    static uint32_t withoutShift(uint32_t code);
    static bool isMovementKey(uint32_t code);

    static TextPosition wordLeft(const Editor& editor);
    static TextPosition wordRight(const Editor& editor, bool brief);
    // The partner of the bracket under the cursor; false when there is
    // none (or no bracket).
    static bool matchingBracket(const Editor& editor, TextPosition& found);

private:
    static void vertical(Editor& editor, int lines, bool extend);
    static void pageUp(Editor& editor, bool extend);
    static void pageDown(Editor& editor, bool extend);
    static TextPosition target(Editor& editor, uint32_t code);
};

} // namespace VNEditor
