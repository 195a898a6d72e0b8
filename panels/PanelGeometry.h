#pragma once

// The screen measures both panels share. Start-up sets them from the console
// size and "FullScreen" (and again when either changes); application thread.
class PanelGeometry {
public:
    // Rows of entries for a screen of `rows` lines.
    static int listHeightFor(int rows, bool fullScreen) {
        return fullScreen ? rows - 6 : rows - (rows / 2 + 2);
    }
    static void set(int columns, int rows, bool fullScreen);

    static int columns() { return s_columns; }
    static int rows() { return s_rows; }
    static int listHeight() { return s_listHeight; }
    // Width of one panel window and of its inside.
    static int panelWidth() { return s_columns / 2; }
    static int innerWidth() { return s_columns / 2 - 2; }
    // Entries on one screen of a panel in `style`.
    static int pageSize(int style);

private:
    static int s_columns;
    static int s_rows;
    static int s_listHeight;
};
