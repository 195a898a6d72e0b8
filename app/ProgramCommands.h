#pragma once

#include <cstdint>

class KeyTable;
class MainLoop;

// The program's own commands: help, quit, saving the setup, the Options
// menu switches and dialogs, the screen-size toggles and the scroll-back
// viewer of the user screen.
class ProgramCommands {
public:
    static void install(KeyTable& keys);

    // Alt-F9: the next row count for `rows` with the "Lines" setting.
    static int toggledLines(int rows, int linesSetting);
    // Alt-Shift-F9: the next column count.
    static int toggledColumns(int columns);

private:
    static void help(MainLoop& loop, uint32_t code);
    static void quit(MainLoop& loop, uint32_t code);
    static void saveSetup(MainLoop& loop, uint32_t code);
    static void optionSwitch(MainLoop& loop, uint32_t code);
    static void fullScreen(MainLoop& loop, uint32_t code);
    static void clockSwitch(MainLoop& loop, uint32_t code);
    static void configuration(MainLoop& loop, uint32_t code);
    static void colourSetup(MainLoop& loop, uint32_t code);
    static void confirmations(MainLoop& loop, uint32_t code);
    static void scrollBack(MainLoop& loop, uint32_t code);
    static void screenSize(MainLoop& loop, uint32_t code);
    static void applyScreenSize(MainLoop& loop, int columns, int rows);
};
