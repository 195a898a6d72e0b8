#pragma once

class MainLoop;
struct MouseEvent;

// The main loop's pointer events: the key-label row, the wheel, clicks and
// drags on panel entries, and the menu titles on the top row.
class MouseCommands {
public:
    static void handle(MainLoop& loop, const MouseEvent& mouse);

    // The index of the entry under screen cell (x, y) in panel `side`, or -1
    // when the cell is not on an entry.
    static int entryAt(MainLoop& loop, int side, int x, int y);

private:
    static void onLabelRow(MainLoop& loop, const MouseEvent& mouse);
    static void onWheel(MainLoop& loop, const MouseEvent& mouse);
    static bool onPanel(MainLoop& loop, const MouseEvent& mouse);
    static void onTopRow(MainLoop& loop, const MouseEvent& mouse);
};
