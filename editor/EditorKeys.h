#pragma once

#include <cstdint>

struct MouseEvent;

namespace VNEditor {

class Editor;

// The editor's key table: hands each key code to its command and applies
// the selection rule afterwards (any key but those that work on the
// selection clears it, unless the cursor still stands at its moving end).
class EditorKeys {
public:
    // Handles one key (or pointer event, with mouse filled in).
    static void handle(Editor& editor, uint32_t code, const MouseEvent* mouse = nullptr);
    // Keys after which a selection stays.
    static bool keepsSelection(uint32_t code);

private:
    static bool handleEditing(Editor& editor, uint32_t code);
    static bool handleClipboard(Editor& editor, uint32_t code);
    static bool handleCommand(Editor& editor, uint32_t code);
    static bool handleSearch(Editor& editor, uint32_t code);
    static bool handleDigits(Editor& editor, uint32_t code);
    static void handlePointer(Editor& editor, const MouseEvent& mouse);
    static void scrollPages(Editor& editor, int direction);
    static void typeLiteral(Editor& editor, uint32_t code);
};

} // namespace VNEditor
