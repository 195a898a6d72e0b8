#pragma once

#include <cstdint>

namespace VNEditor {

class Editor;

// The editor's commands that open a dialog or change a setting: goto line,
// the file format, tab width, auto-indent, line ends, help, and leaving
// with its unsaved-changes question.
class EditorCommands {
public:
    static void gotoLine(Editor& editor);
    static void chooseFormat(Editor& editor);
    // Alt-C: edits the list of code pages and takes its first entry;
    // Alt-T: the next entry (in code page mode only).
    static void chooseCodePages(Editor& editor);
    static void nextCodePage(Editor& editor);
    // Alt-H: colouring off, or on with the rules for the file's name.
    static void toggleHighlighting(Editor& editor);
    static void help(Editor& editor);
    // The help topic for a file: user menu files, the configuration file,
    // else the editor's own.
    static unsigned helpTopic(const Editor& editor);
    static void setTabWidth(Editor& editor, int width);
    static void toggleAutoIndent(Editor& editor);
    static void toggleLineEnds(Editor& editor);
    static void toggleOverstrike(Editor& editor);
    static void selectAll(Editor& editor);
    static void toggleMarkMode(Editor& editor);
    static void matchBracket(Editor& editor);
    // Ctrl-digit / Ctrl-Shift-digit.
    static void gotoBookmark(Editor& editor, int n);
    static void setBookmark(Editor& editor, int n);
    // F2: 0 when saved.
    static int save(Editor& editor);
    // Esc / F10: leaves unless the user goes back to editing.
    static void leave(Editor& editor);
    // Shift-F10: saves without asking, then leaves.
    static void saveAndLeave(Editor& editor);
};

} // namespace VNEditor
