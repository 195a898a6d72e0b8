#pragma once

#include "foundation/Westring.h"

#include <cstdint>

namespace VNEditor {

class Editor;

// Draws the editor on the console: the title and status row on top, the
// text rows with tabs expanded and the selection highlighted, and the
// function-key labels on the bottom row.
class EditorView {
public:
    // Everything that changed (the whole text area when the editor asks for
    // it, else only the cursor line), the status, the labels and the cursor.
    static void draw(Editor& editor);
    static void drawStatus(Editor& editor);
    // attributes (may be null) colour each character of the line.
    static void drawLine(Editor& editor, int row, const uint8_t* attributes = nullptr);
    static void drawLabels(Editor& editor);
    // The status text right of the file name.
    static Westring statusText(const Editor& editor);

private:
    static void placeCursor(Editor& editor);
    static void drawColouredText(Editor& editor);
    // The colouring state at the start of the top line, from at most 1000
    // lines above it.
    static void settleTopState(Editor& editor);
};

} // namespace VNEditor
