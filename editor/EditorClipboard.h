#pragma once

#include <cstdint>

namespace VNEditor {

class Editor;

// Copy, cut and paste between the selection and the program's clipboard
// (which offers copies to the desktop clipboard and refreshes from it
// before a paste when that is switched on).
class EditorClipboard {
public:
    // Copies the selection; with `append` adds it to the clipboard's text
    // instead of replacing it. Nothing selected leaves the clipboard alone.
    static void copy(Editor& editor, bool append);
    // Selects the word at the cursor (when there is one), then copies.
    static void copyWord(Editor& editor);
    static void cut(Editor& editor, bool append);
    // Replaces the selection by the clipboard's text; refused when a line
    // would grow past the longest line allowed.
    static void paste(Editor& editor);
};

} // namespace VNEditor
