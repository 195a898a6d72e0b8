#pragma once

#include <cstdint>

class KeyTable;
class MainLoop;

// Alt-F1 and Alt-F2 (a mount point for the left or right panel), Ctrl-M and
// Ctrl-Shift-M (for the active panel, the second listing every mount), and
// Ctrl-R when "CtrlRDriveChng" is on.
class MountCommands {
public:
    static void install(KeyTable& keys);

private:
    static void chooseForSide(MainLoop& loop, uint32_t code);
    static void chooseForActive(MainLoop& loop, uint32_t code);
    static void rereadOrChoose(MainLoop& loop, uint32_t code);
    static void choose(MainLoop& loop, int side, bool all);
};
