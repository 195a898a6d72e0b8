#pragma once

#include "panels/ColumnLayout.h"

class TPanel;

// The text window of a panel on the console: where it sits, the column
// widths both panels share, and copying the painted picture to the screen.
// Application thread.
class PanelWindow {
public:
    // The column widths of the current screen (recomputed by open()).
    static ColumnLayout& layout();

    // Creates the panel's window (half the screen, list height + 4 rows),
    // recomputes the column widths and reads the directory when flagged.
    static void open(TPanel& panel);
    // Removes the window (the screen under it comes back).
    static void close(TPanel& panel);
    // Shows or hides a panel, opening or closing its window.
    static void setVisible(TPanel& panel, bool visible);

    // Paints frame, entries and status line; the active panel also sets the
    // window title to its path (shortened to 50 characters).
    static void draw(TPanel& panel, bool active);
    // Repaints the row of the entry under the cursor with or without the bar.
    static void drawCursorBar(TPanel& panel, bool on);

    // Columns the clock takes from the top line of this panel (0: none).
    static int clockWidth(const TPanel& panel);
};
