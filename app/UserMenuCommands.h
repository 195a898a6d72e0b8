#pragma once

#include <cstdint>

class KeyTable;
class MainLoop;

// The keys that reach beyond the panels: F2 and Shift-F2 (the user menu of
// the current directory, the main user menu), Alt-F6 (launchers on the
// desktop), Ctrl-W (the graphical file manager on the current directory)
// and Shift-F1 (the manual in a web browser).
class UserMenuCommands {
public:
    static void install(KeyTable& keys);

private:
    static void userMenu(MainLoop& loop, uint32_t code);
    static void makeObjects(MainLoop& loop, uint32_t code);
    static void guiFileWindow(MainLoop& loop, uint32_t code);
    static void manual(MainLoop& loop, uint32_t code);
};
