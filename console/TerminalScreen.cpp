/*
 * Keeps an editable copy of the console's cells, plus the cursor, scrolling region and tab stops,
 * so that terminal output is applied off-screen and reaches the console in one piece. load pulls
 * the size, cells and, when needed, the cursor; every editing method changes the copy and widens a
 * single dirty span of rows through markRows; writeBack copies that span, the cursor and its size
 * to the console between beginUpdate and endUpdate. A wide character is held as its own cell
 * followed by a continuation cell, and splitWideAt blanks a pair before anything cuts through it.
 * In reverse-screen mode the nibbles of each attribute are swapped on the way in and again on the
 * way out, so the copy keeps the true colours.
 */
#include "console/TerminalScreen.h"

#include "console/CConsole.h"
#include "console/CScrollBackBuffer.h"

#include <algorithm>
#include <cwchar>
#include <memory>

namespace {

// Default stops fall on zero-based columns 8, 16, 24 and so on; column 0 never gets one from
// resetTabStops.
constexpr int kTabWidth = 8;

// Cells a character takes, as the programs writing it count them (libc's
// wcwidth in the program's locale): 0 for combining marks, 2 for wide
// characters. Everything below U+0300 takes one cell, which keeps the
// common case free of the lookup; a character the locale does not know
// takes one cell too.
constexpr uint32_t kFirstUncommonWidth = 0x300;

// For example, U+0301 gives wcwidth 0 and is reported as 0, while a character the locale rejects
// gives -1 and is counted as 1; anything wider than 2 is capped at 2.
int cellWidth(uint32_t ch) {
    if (ch < kFirstUncommonWidth) return 1;
    const int width = wcwidth(static_cast<wchar_t>(ch));
    return width < 0 ? 1 : std::min(width, 2);
}

// Exchanges the two halves of the attribute, so 0x1F becomes 0xF1; applying it twice gives back
// the original, which is why load and writeBack can both use it.
uint8_t swapNibbles(uint8_t attribute) {
    return static_cast<uint8_t>((attribute >> 4) | (attribute << 4));
}

} // namespace

// The screen is empty (0 by 0) until load is called, so load must come before any other method.
TerminalScreen::TerminalScreen(CConsole& console) : m_console(console) {}

// --- Copy and write-back ---------------------------------------------------------------------

void TerminalScreen::load() {
    const int columns = m_console.columns(), rows = m_console.rows();
    // On a new size the region becomes the whole screen and the shown position is set to -1, which
    // forces the cursor to be taken from the console below.
    if (columns != m_columns || rows != m_rows) {
        m_columns = columns;
        m_rows = rows;
        m_top = 0;
        m_bottom = rows - 1;
        resetTabStops();
        m_shownColumn = m_shownRow = -1;
    }
    // A console cursor that still matches the last written-back one was not moved by anything
    // else, so the local cursor and its pending wrap are kept as they are.
    if (m_console.cursorColumn() != m_shownColumn || m_console.cursorRow() != m_shownRow) {
        m_column = std::clamp(m_console.cursorColumn(), 0, m_columns - 1);
        m_row = std::clamp(m_console.cursorRow(), 0, m_rows - 1);
        m_wrapPending = false;
    }
    m_cells.resize(static_cast<size_t>(m_rows));
    std::unique_ptr<Cell[]> cells = m_console.saveArea(0, 0, m_columns, m_rows);
    for (int r = 0; r < m_rows; ++r) {
        const Cell* source = cells.get() + static_cast<size_t>(r) * m_columns;
        std::vector<Cell>& line = m_cells[static_cast<size_t>(r)];
        line.assign(source, source + m_columns);
        if (m_reverseScreen)
            for (Cell& cell : line)
                cell.attr = swapNibbles(cell.attr);
    }
    // The copy now matches the console, so nothing needs writing back.
    m_dirtyTop = m_dirtyBottom = -1;
}

// The dirty rows form one span: marking row 3 and later row 10 leaves rows 3 to 10 dirty, so the
// unchanged rows between them are written back too.
void TerminalScreen::markRows(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, m_rows - 1);
    if (first > last) return;
    m_dirtyTop = m_dirtyTop < 0 ? first : std::min(m_dirtyTop, first);
    m_dirtyBottom = std::max(m_dirtyBottom, last);
}

// Only the dirty span is copied, row by row, into one flat buffer of count times m_columns cells,
// and that buffer is handed to restoreArea in a single call.
void TerminalScreen::writeBack(int cursorSize) {
    m_console.beginUpdate();
    if (m_dirtyTop >= 0) {
        const int count = m_dirtyBottom - m_dirtyTop + 1;
        std::unique_ptr<Cell[]> cells(new Cell[static_cast<size_t>(count) * m_columns]);
        for (int r = 0; r < count; ++r) {
            const std::vector<Cell>& line = m_cells[static_cast<size_t>(m_dirtyTop + r)];
            Cell* target = cells.get() + static_cast<size_t>(r) * m_columns;
            std::copy(line.begin(), line.end(), target);
            if (m_reverseScreen)
                for (int c = 0; c < m_columns; ++c)
                    target[c].attr = swapNibbles(target[c].attr);
        }
        m_console.restoreArea(0, m_dirtyTop, m_columns, count, cells.get());
        m_dirtyTop = m_dirtyBottom = -1;
    }
    // Recording the written position lets the next load tell whether another party moved the
    // cursor in the meantime.
    m_console.setCursor(m_column, m_row);
    m_console.setCursorSize(cursorSize);
    m_console.endUpdate();
    m_shownColumn = m_column;
    m_shownRow = m_row;
}

// Every cell's displayed colours change, so the whole screen is marked for writing back.
void TerminalScreen::setReverseScreen(bool on) {
    if (on == m_reverseScreen) return;
    m_reverseScreen = on;
    markAll();
}

// --- Cursor ----------------------------------------------------------------------------------

void TerminalScreen::restoreCursor(int column, int row, bool wrapPending) {
    m_column = std::clamp(column, 0, m_columns - 1);
    m_row = std::clamp(row, 0, m_rows - 1);
    // A pending wrap is dropped when autowrap is off, because only autowrap ever sets one.
    m_wrapPending = wrapPending && autowrap;
}

void TerminalScreen::moveTo(int column, int row) {
    setColumn(column);
    setRow(row);
}

void TerminalScreen::setColumn(int column) {
    // Takes a one-based column: 0 and 1 both reach index 0, and 200 on an 80-column screen reaches
    // 79.
    m_column = std::clamp(column, 1, m_columns) - 1;
    m_wrapPending = false;
}

void TerminalScreen::setRow(int row) {
    row = std::max(row, 1) - 1;
    // In origin mode row 1 is the top of the region and the result is capped at its bottom: with
    // region 5..20, row 30 gives min(5 + 29, 20) = 20.
    m_row = originMode ? std::min(m_top + row, m_bottom) : std::min(row, m_rows - 1);
    m_wrapPending = false;
}

// Inside the region the cursor stops at its edges; outside, at the
// screen's.
void TerminalScreen::cursorUp(int count) {
    // With region 5..20, a cursor at row 10 moving up 10 stops at 5, while one at row 3 moving up
    // 10 stops at 0.
    const int limit = m_row >= m_top ? m_top : 0;
    m_row = std::max(m_row - count, limit);
    m_wrapPending = false;
}

void TerminalScreen::cursorDown(int count) {
    const int limit = m_row <= m_bottom ? m_bottom : m_rows - 1;
    m_row = std::min(m_row + count, limit);
    m_wrapPending = false;
}

void TerminalScreen::cursorForward(int count) {
    m_column = std::min(m_column + count, m_columns - 1);
    m_wrapPending = false;
}

void TerminalScreen::cursorBackward(int count) {
    m_column = std::max(m_column - count, 0);
    m_wrapPending = false;
}

void TerminalScreen::carriageReturn() {
    m_column = 0;
    m_wrapPending = false;
}

void TerminalScreen::backspace() {
    cursorBackward(1);
}

// A cursor below the region (a status line) moves down to the last row and
// never scrolls the region, as in xterm; output there must not scroll the
// text above it.
void TerminalScreen::index() {
    // Only a cursor on the region's bottom row scrolls, with the lines leaving the top eligible
    // for scroll-back; any other row moves down unless it is already the last row of the screen.
    m_wrapPending = false;
    if (m_row == m_bottom)
        scrollUp(m_top, m_bottom, 1, true);
    else if (m_row < m_rows - 1)
        ++m_row;
}

void TerminalScreen::reverseIndex() {
    m_wrapPending = false;
    // Only the region's top row scrolls down; the lines pushed off its bottom are lost and are
    // never kept.
    if (m_row == m_top)
        scrollDown(m_top, m_bottom, 1);
    else if (m_row > 0)
        --m_row;
}

bool TerminalScreen::setRegion(int top, int bottom) {
    // Takes zero-based, inclusive rows and requires at least two rows on screen, so 3..3 or
    // 0..m_rows is refused.
    if (top >= bottom || top < 0 || bottom >= m_rows) return false;
    m_top = top;
    m_bottom = bottom;
    return true;
}

// --- Tab stops -------------------------------------------------------------------------------

void TerminalScreen::tabForward(int count) {
    m_wrapPending = false;
    // Each step moves at least one column, then onward to the next stop or the last column: from
    // column 3 with stops at 8 and 16, a count of 2 ends at 16.
    for (; count > 0 && m_column < m_columns - 1; --count) {
        do
            ++m_column;
        while (m_column < m_columns - 1 && !m_tabStops[static_cast<size_t>(m_column)]);
    }
}

void TerminalScreen::tabBackward(int count) {
    m_wrapPending = false;
    // Mirrors tabForward, but stops at the previous stop or at column 0.
    for (; count > 0 && m_column > 0; --count) {
        do
            --m_column;
        while (m_column > 0 && !m_tabStops[static_cast<size_t>(m_column)]);
    }
}

void TerminalScreen::setTabStop() {
    // Indexing by the cursor relies on m_tabStops holding m_columns entries, which resetTabStops
    // sets up whenever load sees a new size.
    m_tabStops[static_cast<size_t>(m_column)] = true;
}

void TerminalScreen::clearTabStop() {
    m_tabStops[static_cast<size_t>(m_column)] = false;
}

void TerminalScreen::clearAllTabStops() {
    m_tabStops.assign(static_cast<size_t>(m_columns), false);
}

void TerminalScreen::resetTabStops() {
    m_tabStops.assign(static_cast<size_t>(m_columns), false);
    for (int c = kTabWidth; c < m_columns; c += kTabWidth)
        m_tabStops[static_cast<size_t>(c)] = true;
}

// --- Text ------------------------------------------------------------------------------------

void TerminalScreen::putText(const uint32_t* characters, int count) {
    // Narrow characters outside insert mode are written a whole run at a time; wide characters,
    // combining marks and everything typed in insert mode go through putCharacter one by one.
    int i = 0;
    while (i < count) {
        if (characters[i] >= kFirstUncommonWidth || insertMode) {
            // On a one-column screen a wide character is written as one cell wide, since a
            // two-cell pair could never fit there.
            const int width = cellWidth(characters[i++]);
            // Combining marks have no cell of their own; they are dropped
            // rather than shifting the rest of the line.
            if (width > 0) putCharacter(characters[i - 1], m_columns < 2 ? 1 : width);
            continue;
        }
        // The run's first character is narrow here, so putNarrowRun always writes at least one
        // character and the loop keeps advancing.
        i += putNarrowRun(characters + i, count - i);
    }
}

// The common case: characters one cell wide, as many as fit on the row, in
// one go. Returns how many it wrote.
int TerminalScreen::putNarrowRun(const uint32_t* characters, int count) {
    // A wrap left by the previous character is carried out only now, when more text arrives, so a
    // line that ends exactly at the last column does not gain an extra blank line.
    if (m_wrapPending) {
        m_column = 0;
        index();
    }
    int n = 0;
    const int room = m_columns - m_column;
    // The run stops at the row's end, at the input's end or at the first character that needs a
    // width lookup.
    while (n < room && n < count && characters[n] < kFirstUncommonWidth)
        ++n;
    splitWideAt(m_row, m_column);
    // Both edges of the run are split, so a wide character that straddles either edge is not left
    // half overwritten.
    splitWideAt(m_row, m_column + n);
    const uint32_t mark = underline ? kCellUnderline : 0;
    Cell* line = rowCells(m_row) + m_column;
    for (int k = 0; k < n; ++k)
        line[k] = Cell{characters[k] | mark, attribute};
    markRows(m_row, m_row);
    m_lastCharacter = characters[n - 1];
    m_column += n;
    // With 80 columns, a run of 10 starting at column 75 writes 5 characters and leaves the cursor
    // on column 79 with a wrap pending; the other 5 characters go to the next row on the following
    // call.
    if (m_column >= m_columns) {
        m_column = m_columns - 1;
        m_wrapPending = autowrap;
    }
    return n;
}

void TerminalScreen::putCharacter(uint32_t ch, int width) {
    // A wide character needing two cells at column 79 of 80 does not fit even without a pending
    // wrap.
    if (m_wrapPending || m_column + width > m_columns) {
        if (autowrap) {
            // A wide character that does not fit moves to the next line
            // whole.
            m_column = 0;
            index();
        } else {
            // Without autowrap the character overwrites the last cell or cells of the row, and the
            // cursor does not leave the row.
            m_column = m_columns - width;
        }
    }
    m_wrapPending = false;
    Cell* line = rowCells(m_row);
    if (insertMode) {
        // In insert mode the rest of the row moves right by the character's width, and the cells
        // pushed past the right edge are lost.
        std::copy_backward(line + m_column, line + m_columns - width, line + m_columns);
        if (m_column + width < m_columns && isContinuationCell(line[m_columns - 1].ch))
            line[m_columns - 1] = blank();
    }
    splitWideAt(m_row, m_column);
    splitWideAt(m_row, m_column + width);
    const uint32_t mark = underline ? kCellUnderline : 0;
    line[m_column] = Cell{ch | mark, attribute};
    // The second cell of a wide character holds only the continuation mark, with the same
    // attribute and underline as the first.
    if (width == 2) line[m_column + 1] = Cell{kCellContinuation | mark, attribute};
    markRows(m_row, m_row);
    m_lastCharacter = ch;
    m_column += width;
    if (m_column >= m_columns) {
        m_column = m_columns - 1;
        m_wrapPending = autowrap;
    }
}

// Before cells from `column` on are overwritten, erased or moved: a wide
// character standing across that edge becomes two blanks, so no half of one
// is left behind.
void TerminalScreen::splitWideAt(int row, int column) {
    // Column 0 and m_columns cannot fall inside a pair, so nothing is split there.
    if (column <= 0 || column >= m_columns) return;
    Cell* line = rowCells(row);
    if (isContinuationCell(line[column].ch)) {
        line[column - 1] = Cell{' ', line[column - 1].attr};
        line[column] = Cell{' ', line[column].attr};
    }
}

void TerminalScreen::fill(uint32_t ch) {
    for (std::vector<Cell>& line : m_cells)
        std::fill(line.begin(), line.end(), Cell{ch, attribute});
    markAll();
}

// --- Lines -----------------------------------------------------------------------------------

// Scrolls rows top..bottom up. With keep, rows leaving the top of the screen
// (a region starting at row 0) go to the scroll-back buffer first.
void TerminalScreen::scrollUp(int top, int bottom, int lines, bool keep) {
    if (top > bottom || lines <= 0) return;
    // Scrolling more lines than the range holds simply blanks it: 9 lines over rows 2..5 count as
    // 4.
    lines = std::min(lines, bottom - top + 1);
    if (keep && top == 0 && keepScrolledLines) {
        // Rows are saved from the top down before the rotation, while they still hold their text.
        for (int r = 0; r < lines; ++r)
            scrollBackBuffer().saveCells(rowCells(r), m_columns);
    }
    auto first = m_cells.begin() + top;
    // Rotating moves whole row vectors rather than copying cells: for rows 2..5 scrolled by 1,
    // rows 3 to 5 become rows 2 to 4 and the old row 2 becomes row 5, which is then blanked in the
    // pen attribute.
    std::rotate(first, first + lines, m_cells.begin() + bottom + 1);
    for (int r = bottom - lines + 1; r <= bottom; ++r)
        std::fill(m_cells[static_cast<size_t>(r)].begin(), m_cells[static_cast<size_t>(r)].end(),
                  blank());
    markRows(top, bottom);
}

void TerminalScreen::scrollDown(int top, int bottom, int lines) {
    if (top > bottom || lines <= 0) return;
    lines = std::min(lines, bottom - top + 1);
    auto first = m_cells.begin() + top;
    auto last = m_cells.begin() + bottom + 1;
    // The last lines of the range rotate to its top, where they are blanked.
    std::rotate(first, last - lines, last);
    for (int r = top; r < top + lines; ++r)
        std::fill(m_cells[static_cast<size_t>(r)].begin(), m_cells[static_cast<size_t>(r)].end(),
                  blank());
    markRows(top, bottom);
}

void TerminalScreen::scrollRegionUp(int count) {
    // Lines scrolled off a region that starts at row 0 may reach the scroll-back, just as those
    // leaving it through index do.
    scrollUp(m_top, m_bottom, count, true);
}

void TerminalScreen::scrollRegionDown(int count) {
    scrollDown(m_top, m_bottom, count);
}

// Lines are inserted and deleted only inside the region, with the cursor in
// it; the cursor goes to the first column.
void TerminalScreen::insertLines(int count) {
    if (!cursorInRegion()) return;
    // Rows from the cursor down to the region's bottom move down; the rows pushed past the bottom
    // are lost.
    scrollDown(m_row, m_bottom, count);
    carriageReturn();
}

void TerminalScreen::deleteLines(int count) {
    if (!cursorInRegion()) return;
    // Deleted lines are removed rather than scrolled away, so they never reach the scroll-back
    // even at row 0.
    scrollUp(m_row, m_bottom, count, false);
    carriageReturn();
}

// --- Erasing and editing ---------------------------------------------------------------------

// Cells from..to-1 of a row become blanks.
void TerminalScreen::eraseCells(int row, int from, int to) {
    // Bounds are clipped to the row, so 78..90 on an 80-column row erases 78 and 79.
    from = std::clamp(from, 0, m_columns);
    to = std::clamp(to, 0, m_columns);
    if (from >= to) return;
    splitWideAt(row, from);
    splitWideAt(row, to);
    std::fill(rowCells(row) + from, rowCells(row) + to, blank());
    markRows(row, row);
}

void TerminalScreen::eraseRows(int first, int last) {
    // A range with first above last, as when erasing above row 0, erases nothing.
    for (int r = std::max(first, 0); r <= std::min(last, m_rows - 1); ++r)
        eraseCells(r, 0, m_columns);
}

void TerminalScreen::eraseDisplay(int mode) {
    m_wrapPending = false;
    switch (mode) {
    // Mode 0 erases from the cursor to the end of the screen, mode 1 from the start of the screen
    // through the cursor cell, and mode 2 the whole screen; other modes do nothing, and erased
    // lines never go to the scroll-back.
    case 0:
        eraseCells(m_row, m_column, m_columns);
        eraseRows(m_row + 1, m_rows - 1);
        break;
    case 1:
        eraseCells(m_row, 0, m_column + 1);
        eraseRows(0, m_row - 1);
        break;
    case 2:
        eraseRows(0, m_rows - 1);
        break;
    default:
        break;
    }
}

void TerminalScreen::eraseLine(int mode) {
    m_wrapPending = false;
    switch (mode) {
    case 0:
        eraseCells(m_row, m_column, m_columns);
        break;
    case 1:
        eraseCells(m_row, 0, m_column + 1);
        break;
    case 2:
        eraseCells(m_row, 0, m_columns);
        break;
    default:
        break;
    }
}

// The cursor does not move, and eraseCells keeps the count from running past the row's end.
void TerminalScreen::eraseCharacters(int count) {
    m_wrapPending = false;
    eraseCells(m_row, m_column, m_column + count);
}

void TerminalScreen::insertCharacters(int count) {
    m_wrapPending = false;
    // The count is capped at the cells left on the row: 3 at column 78 of 80 becomes 2.
    count = std::min(count, m_columns - m_column);
    splitWideAt(m_row, m_column);
    Cell* line = rowCells(m_row);
    // Cells move right from the cursor, and those pushed past the right edge are lost; the gap is
    // then filled with blanks in the pen attribute.
    std::copy_backward(line + m_column, line + m_columns - count, line + m_columns);
    std::fill(line + m_column, line + m_column + count, blank());
    markRows(m_row, m_row);
}

void TerminalScreen::deleteCharacters(int count) {
    m_wrapPending = false;
    count = std::min(count, m_columns - m_column);
    splitWideAt(m_row, m_column);
    splitWideAt(m_row, m_column + count);
    Cell* line = rowCells(m_row);
    // Cells to the right of the deleted ones move left, and the freed cells at the row's end
    // become blanks in the pen attribute.
    std::copy(line + m_column + count, line + m_columns, line + m_column);
    std::fill(line + m_columns - count, line + m_columns, blank());
    markRows(m_row, m_row);
}
