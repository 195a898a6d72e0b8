#pragma once

#include <cstdint>

class KeyTable;
class MainLoop;

// The keys and menu codes of the panel commands: cursor movement, changing
// directory, tagging, sorting, styles, panels on and off, swapping, quick
// search editing and re-reading. Each handler acts on the active panel (or
// the panel a menu code names).
class PanelKeyCommands {
public:
    static void install(KeyTable& keys);

    // Ctrl-U: the two panels trade directories, contents and settings.
    static void swapPanels(MainLoop& loop, uint32_t code);
    // Ctrl-O: both panels off, or back on as they were.
    static void togglePanels(MainLoop& loop, uint32_t code);
    // Enter on an empty command line: enters the directory under the cursor
    // bar of a file list; false when that entry is no directory (Enter then
    // runs or opens it, see RunCommands).
    static bool enterDirectory(MainLoop& loop);

private:
    static void cursorKey(MainLoop& loop, uint32_t code);
    static void leftRight(MainLoop& loop, uint32_t code);
    static void directoryKey(MainLoop& loop, uint32_t code);
    static void nextPanel(MainLoop& loop, uint32_t code);
    static void tagKey(MainLoop& loop, uint32_t code);
    static void groupKey(MainLoop& loop, uint32_t code);
    static void quickSearchKey(MainLoop& loop, uint32_t code);
    static void styleKey(MainLoop& loop, uint32_t code);
    static void styleMenu(MainLoop& loop, uint32_t code);
    static void sortKey(MainLoop& loop, uint32_t code);
    static void sortMenu(MainLoop& loop, uint32_t code);
    static void panelOnOff(MainLoop& loop, uint32_t code);
    static void infoKey(MainLoop& loop, uint32_t code);
    static void rereadKey(MainLoop& loop, uint32_t code);
    static void filterMenu(MainLoop& loop, uint32_t code);
    static void hiddenKey(MainLoop& loop, uint32_t code);
};
