#pragma once

#include <vector>

class Estring;
class Westring;

// What the console model asks of the window that shows it. Two sides
// implement it: the GTK window (console/gtk) and HeadlessWindow for tests.
//
// Threads: CConsole calls every member on the application thread and never
// while holding a lock of its own, so an implementation may read the grid
// (CConsole::copyRow) from inside any member. Implementations take whatever
// lock their toolkit needs (the GTK side: the GDK lock) around their work.
//
// The cursor has no call of its own: CConsole repaints the old and new
// cursor cells through paint(), and the window draws the cursor into a
// painted cell when CConsole::cursorShown() says so (cursor size above 0 and
// blink phase below 5) and the cell is the cursor cell.
//
// Invariant: the console calls paint() and copyPixels() only with rectangles
// inside its grid.
class ConsoleWindow {
public:
    virtual ~ConsoleWindow() = default;

    // Repaints the cells of the rectangle from the grid (and the cursor, if
    // it lies inside).
    virtual void paint(int x, int y, int width, int height) = 0;
    // Moves what is shown of a rectangle of cells to (destX, destY) without
    // redrawing it, for scrolling. The console paints the uncovered rows
    // itself afterwards.
    virtual void copyPixels(int x, int y, int width, int height, int destX, int destY) = 0;
    // The console has reallocated its grid blank at its current columns,
    // rows, font family and font size (also called once when the window is
    // attached). The window measures the cell (CConsole::setCellSize), fits
    // itself to columns x rows cells and forgets what it showed.
    virtual void gridResized() = 0;

    virtual void setTitle(const Westring& title) = 0;
    // Files that cannot be loaded are skipped silently.
    virtual void setIcons(const std::vector<Estring>& files) = 0;
    virtual void beep() = 0;
    virtual void copyToClipboard(const Westring& text) = 0;
    // Empty when the clipboard holds no text.
    virtual Westring pasteFromClipboard() = 0;
};
