#pragma once

#include "foundation/Westring.h"

#include <cstdint>

class KeyTable;
class MainLoop;
class TPanel;

// Commands that take a panel to a remembered place: the directory slots
// (Ctrl-digit, Ctrl-Shift-digit, Alt-F5), the directory history (Alt-\,
// Alt-Shift-F8), and the command history (Alt-F8), plus symbolic links
// (Ctrl-Shift-F5).
class DirectoryCommands {
public:
    static void install(KeyTable& keys);

    // "~/" and "$NAME" expanded as the environment sees them.
    static Westring expand(const Westring& path);
    // Changes the panel to a remembered path: cursor to the top, file list,
    // re-read. Shows "Invalid directory" and returns the errno when the
    // path cannot be opened as a directory.
    static int goTo(MainLoop& loop, TPanel& panel, const Westring& path);

private:
    static void slotKey(MainLoop& loop, uint32_t code);
    static void storedPaths(MainLoop& loop, uint32_t code);
    static void commandHistory(MainLoop& loop, uint32_t code);
    static void directoryHistory(MainLoop& loop, uint32_t code);
    static void symlinks(MainLoop& loop, uint32_t code);
};
