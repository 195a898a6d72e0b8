#pragma once

#include "console/Cell.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CConsole;

// The user screen as the terminal draws on it: a copy of the console's
// cells, the cursor, the scrolling region, tab stops and the modes that
// change how text lands. The terminal never writes single cells to the
// console; it changes this copy and writes the changed rows back in one
// piece (writeBack).
//
// The cursor is always on the screen. After a character in the last column
// it stays there with a wrap pending: the next character starts a new line,
// while a cursor movement clears the wrap instead.
//
// Application thread.
class TerminalScreen {
public:
    explicit TerminalScreen(CConsole& console);

    // --- Copy and write-back ---
    // Takes the console's size and cells. The cursor comes from the console
    // only when something else moved it since the last write-back, so a
    // pending wrap survives between chunks. A new size resets the region
    // and the tab stops.
    void load();
    // Writes the changed rows, the cursor and its size to the console.
    void writeBack(int cursorSize);
    // Forgets changes not written back (the alternate screen's cells).
    void discardChanges() { m_dirtyTop = m_dirtyBottom = -1; }

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }

    // --- Modes ---
    bool autowrap = true;
    bool insertMode = false;
    // Positions count from the top of the scrolling region, and the cursor
    // cannot leave it.
    bool originMode = false;
    // Every cell shows with its colours swapped (only the written-back
    // picture; the copy keeps the true colours).
    void setReverseScreen(bool on);
    bool reverseScreen() const { return m_reverseScreen; }
    // Lines scrolled off the top of the screen go to the scroll-back.
    bool keepScrolledLines = false;

    // --- Pen: the attribute and underline of new characters and blanks ---
    uint8_t attribute = kBlankAttribute;
    bool underline = false;

    // --- Cursor ---
    int column() const { return m_column; }
    int row() const { return m_row; }
    bool wrapPending() const { return m_wrapPending; }
    // The cursor position as a program reads it: one-based, and relative
    // to the region in origin mode.
    int reportedRow() const { return m_row + 1 - (originMode ? m_top : 0); }
    void restoreCursor(int column, int row, bool wrapPending);
    // One-based positions; 0 counts as 1; origin mode applies.
    void moveTo(int column, int row);
    void setColumn(int column);
    void setRow(int row);
    void cursorUp(int count);
    void cursorDown(int count);
    void cursorForward(int count);
    void cursorBackward(int count);
    void carriageReturn();
    void backspace();
    // Down one row, scrolling the region at its bottom.
    void index();
    // Up one row, scrolling the region down at its top.
    void reverseIndex();

    // --- Region ---
    int top() const { return m_top; }
    int bottom() const { return m_bottom; }
    // Zero-based and inclusive; false (and nothing changes) for a region of
    // less than two rows or one outside the screen.
    bool setRegion(int top, int bottom);

    // --- Tab stops ---
    void tabForward(int count);
    void tabBackward(int count);
    void setTabStop();
    void clearTabStop();
    void clearAllTabStops();
    void resetTabStops();

    // --- Text and editing ---
    void putText(const uint32_t* characters, int count);
    // The last character written, for repeating.
    uint32_t lastCharacter() const { return m_lastCharacter; }
    void eraseDisplay(int mode);
    void eraseLine(int mode);
    void eraseCharacters(int count);
    void insertCharacters(int count);
    void deleteCharacters(int count);
    void insertLines(int count);
    void deleteLines(int count);
    void scrollRegionUp(int count);
    void scrollRegionDown(int count);
    // Fills the screen with one character (the alignment pattern).
    void fill(uint32_t ch);

private:
    Cell* rowCells(int row) { return m_cells[static_cast<size_t>(row)].data(); }
    Cell blank() const { return Cell{' ', attribute}; }
    void markRows(int first, int last);
    void markAll() { markRows(0, m_rows - 1); }
    void putCharacter(uint32_t ch, int width);
    int putNarrowRun(const uint32_t* characters, int count);
    void splitWideAt(int row, int column);
    void scrollUp(int top, int bottom, int lines, bool keep);
    void scrollDown(int top, int bottom, int lines);
    void eraseCells(int row, int from, int to);
    void eraseRows(int first, int last);
    bool cursorInRegion() const { return m_row >= m_top && m_row <= m_bottom; }

    CConsole& m_console;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::vector<Cell>> m_cells;
    int m_dirtyTop = -1;
    int m_dirtyBottom = -1;
    bool m_reverseScreen = false;

    int m_column = 0;
    int m_row = 0;
    bool m_wrapPending = false;
    // Where the cursor was written back: a console cursor elsewhere was
    // moved by someone else.
    int m_shownColumn = -1;
    int m_shownRow = -1;
    int m_top = 0;
    int m_bottom = 0;
    std::vector<bool> m_tabStops;
    uint32_t m_lastCharacter = ' ';
};
