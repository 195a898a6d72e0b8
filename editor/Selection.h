#pragma once

#include "editor/TextPosition.h"

namespace VNEditor {

// A stream selection between the anchor (where it was started) and the
// moving end, which is where the cursor stands while it is extended.
struct Selection {
    TextPosition anchor;
    TextPosition moving;
    bool active = false;

    TextPosition start() const { return moving < anchor ? moving : anchor; }
    TextPosition end() const { return moving < anchor ? anchor : moving; }
    bool cursorAtEnd() const { return anchor < moving; }
    bool empty() const { return !active || anchor == moving; }
    void clear() { active = false; }
    void set(TextPosition from, TextPosition to) {
        anchor = from;
        moving = to;
        active = true;
    }
};

} // namespace VNEditor
