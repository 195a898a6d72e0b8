#pragma once

#include "foundation/Westring.h"

#include <cstdint>

class KeyTable;
class MainLoop;
class TPanel;

// The ways into the editor: F4 on the entry under the cursor bar (through
// an [Editor Associations] command or the "Editor" setting when one applies,
// else the internal editor; in a directory-information panel the directory's
// "dirinfo" file), Shift-F4 for a named file, the Commands menu's Edit
// Associations and Edit User Menu, "$edit" in command lines, and the editor
// alone for "vn -e".
class EditorCommands {
public:
    static void install(KeyTable& keys);
    // Hooks the internal editor into the command runner ("$edit") and the
    // viewer (Alt-F4, Shift-F4).
    static void attach(MainLoop& loop);

    // The internal editor on path (made absolute against the current
    // directory); the clock is hidden while it runs.
    static bool editInternal(MainLoop* loop, const Westring& path, int64_t startOffset = -1,
                             int selectionLength = 0);
    // "vn -e file": the editor on its own; returns the exit code.
    static int editOnly(const Westring& path);
    // The external command for a file: its editor association, else the
    // "Editor" setting; empty for the internal editor.
    static Westring externalCommand(const Westring& name);

private:
    static void editEntry(MainLoop& loop, uint32_t code);
    static void editNamed(MainLoop& loop, uint32_t code);
    static void editConfiguration(MainLoop& loop, uint32_t code);
    static void editUserMenu(MainLoop& loop, uint32_t code);
    static void reloadConfiguration(MainLoop& loop);
};
