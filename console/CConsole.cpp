/*
 * Holds the console's cell grid and draws it through the attached window. A write is clipped to
 * the grid by clipRun or clipRect, mapped for display, and stored by storeRun under the grid lock.
 * It is then passed to invalidate, which either adds it to the batch rectangle or paints it at
 * once. Scrolling first paints any pending batch, hides the cursor and moves the rows. It then
 * copies the surviving pixels in the window and repaints only the uncovered rows. The grid lock
 * and the batch lock are each released before any call into the window, so the window's paint can
 * call copyRow without deadlock.
 */
#include "console/CConsole.h"

#include "foundation/CodePage.h"

#include <algorithm>

namespace {

// Returned by current(); the destructor clears it only when it points at the console being
// destroyed.
CConsole* g_current = nullptr;

// The glyphs code page 437 shows for the bytes 1-31.
const uint32_t kControlGlyphs[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr uint32_t kHouse = 0x2302;

uint32_t mapControl(uint32_t ch) {
    // Bytes 1-31 index the glyph table, e.g. 3 gives 0x2665; 0 and everything from 32 up pass
    // through unchanged.
    return ch >= 1 && ch < 32 ? kControlGlyphs[ch] : ch;
}

} // namespace

CConsole::CConsole() : m_userScreenAttribute(colours[ccCommandLine]), m_palette(standardPalette()) {
    allocateGrid(columns(), rows());
    // Both modifier globals start at 0, so the first getKey reports a change only once a modifier
    // is really held.
    currentModifierState = 0;
    reportedModifierState = 0;
}

CConsole::~CConsole() {
    // The window's threads push events and read cells: stop them first.
    m_window.reset();
    // Detached after the window is gone, so no key from a window thread can still be handed to the
    // terminal.
    setTerminal(nullptr);
    if (g_current == this) g_current = nullptr;
}

CConsole* CConsole::current() {
    return g_current;
}

void CConsole::setCurrent(CConsole* console) {
    g_current = console;
}

void CConsole::setWindow(std::unique_ptr<ConsoleWindow> window) {
    m_window = std::move(window);
    // A new window learns the current grid size at once; a null one is only dropped.
    if (m_window) m_window->gridResized();
}

uint32_t CConsole::displayChar(uint32_t ch) {
    // This range is checked first, so 127-159 never reach the control table; 0 stays 0.
    if (ch >= 127 && ch <= 159) return kHouse;
    return mapControl(ch);
}

// The size and the array change together under the grid lock, so that
// copyRow never sees one without the other.
void CConsole::allocateGrid(int columns, int rows) {
    std::lock_guard<std::mutex> lock(m_gridMutex);
    m_columns = columns;
    m_rows = rows;
    const size_t count = static_cast<size_t>(columns) * rows;
    // The old array is freed and every cell of the new one is blank, so callers must redraw after
    // a resize.
    m_cells.reset(new Cell[count]);
    std::fill(m_cells.get(), m_cells.get() + count, kBlankCell);
}

Cell CConsole::cellAt(int x, int y) const {
    // Cells outside the grid read as blank, which lets saveArea and readCells take rectangles that
    // overhang it.
    if (x < 0 || y < 0 || x >= columns() || y >= rows()) return kBlankCell;
    return rowAt(y)[x];
}

// --- Clipping --------------------------------------------------------------

bool CConsole::clipRun(int& x, int y, int& count, int& skipped) const {
    // Example with 80 columns: x = -3, count 10 gives skipped 3, x 0 and count 7. x = 78, count 5
    // gives count 2. x = 85 makes count negative, so the result is false.
    skipped = x < 0 ? -x : 0;
    x += skipped;
    count = std::min(count - skipped, columns() - x);
    return y >= 0 && y < rows() && count > 0;
}

bool CConsole::clipRect(int& x, int& y, int& width, int& height) const {
    // Example with 80 columns: x = -2, width 5 gives right 3, so x 0 and width 3. x = 78, width 5
    // gives right 80, so width 2.
    const int right = std::min(x + width, columns());
    const int bottom = std::min(y + height, rows());
    x = std::max(x, 0);
    y = std::max(y, 0);
    width = right - x;
    height = bottom - y;
    return width > 0 && height > 0;
}

// --- Row writes with change detection ------------------------------------------

// Stores `count` cells (already mapped) at (x, y), which the caller clipped,
// and repaints the segment when any cell changed.
void CConsole::storeRun(int x, int y, const Cell* cells, int count) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_gridMutex);
        Cell* row = rowAt(y) + x;
        for (int i = 0; i < count; ++i) {
            // Only differing cells are written. The repaint still covers the whole segment, and it
            // happens after the lock is released.
            if (row[i] != cells[i]) {
                row[i] = cells[i];
                changed = true;
            }
        }
    }
    if (changed) invalidate(x, y, count, 1);
}

// Maps the zero-terminated run source[0..] through `cellOf` and stores the
// part that lies in row y from column x; a start left of the grid shows the
// visible rest.
template <class Source, class CellOf>
void CConsole::writeRun(int x, int y, const Source* source, CellOf cellOf) {
    int length = 0;
    // The run is measured by its mapped characters, up to the first 0. The length includes cells
    // left of column 0, and a null source has length 0, so clipRun rejects it.
    while (source && cellOf(source[length]).ch != 0)
        ++length;
    int count = length, skipped = 0;
    if (!clipRun(x, y, count, skipped)) return;
    std::unique_ptr<Cell[]> mapped(new Cell[count]);
    for (int i = 0; i < count; ++i) {
        // The first `skipped` source cells lie left of column 0. For example, x = -3 starts the
        // copy at source[3] in column 0.
        const Cell cell = cellOf(source[skipped + i]);
        mapped[i] = Cell{displayChar(cell.ch), cell.attr};
    }
    storeRun(x, y, mapped.get(), count);
}

void CConsole::writeCells(int x, int y, const Cell* cells) {
    writeRun(x, y, cells, [](const Cell& cell) { return cell; });
}

void CConsole::writeText(int x, int y, const wchar_t* text, uint8_t attribute) {
    writeRun(x, y, text, [attribute](wchar_t ch) {
        return Cell{static_cast<uint32_t>(ch), attribute};
    });
}

void CConsole::fillRun(int x, int y, int count, Cell cell) {
    int skipped = 0;
    if (!clipRun(x, y, count, skipped)) return;
    // Only the table mapping is applied, so a filled 127-159 character is stored as given.
    cell.ch = mapControl(cell.ch);
    std::unique_ptr<Cell[]> cells(new Cell[count]);
    std::fill(cells.get(), cells.get() + count, cell);
    storeRun(x, y, cells.get(), count);
}

void CConsole::setAttributes(int x, int y, int count, uint8_t attribute) {
    int skipped = 0;
    if (!clipRun(x, y, count, skipped)) return;
    std::unique_ptr<Cell[]> cells(new Cell[count]);
    {
        std::lock_guard<std::mutex> lock(m_gridMutex);
        // Characters are read under the lock and kept; only the attribute is replaced. storeRun
        // therefore repaints only if some attribute actually differed.
        const Cell* row = rowAt(y) + x;
        for (int i = 0; i < count; ++i)
            cells[i] = Cell{row[i].ch, attribute};
    }
    storeRun(x, y, cells.get(), count);
}

// --- Rectangles ---------------------------------------------------------------

void CConsole::fillArea(int x, int y, int width, int height, uint8_t attribute) {
    if (!clipRect(x, y, width, height)) return;
    {
        std::lock_guard<std::mutex> lock(m_gridMutex);
        // Cells are overwritten without comparison, so the whole clipped area is always repainted.
        for (int r = y; r < y + height; ++r)
            std::fill(rowAt(r) + x, rowAt(r) + x + width, Cell{' ', attribute});
    }
    invalidate(x, y, width, height);
}

std::unique_ptr<Cell[]> CConsole::saveArea(int x, int y, int width, int height) const {
    // Negative sizes yield an empty buffer. The buffer's row stride is the requested width, which
    // is the layout restoreArea expects.
    const int w = std::max(width, 0), h = std::max(height, 0);
    std::unique_ptr<Cell[]> buffer(new Cell[static_cast<size_t>(w) * h]);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c)
            buffer[static_cast<size_t>(r) * w + c] = cellAt(x + c, y + r);
    }
    return buffer;
}

void CConsole::restoreArea(int x, int y, int width, int height, const Cell* cells) {
    int cx = x, cy = y, cw = width, ch = height;
    if (!cells || !clipRect(cx, cy, cw, ch)) return;
    {
        std::lock_guard<std::mutex> lock(m_gridMutex);
        for (int r = cy; r < cy + ch; ++r) {
            // The buffer keeps the unclipped stride `width`. A rectangle at x = -2 therefore
            // starts each clipped row 2 cells into its buffer row, and at y = -1 it skips one
            // buffer row.
            const Cell* source = cells + static_cast<size_t>(r - y) * width + (cx - x);
            std::copy(source, source + cw, rowAt(r) + cx);
        }
    }
    invalidate(cx, cy, cw, ch);
}

void CConsole::readCells(CellString& out, int x, int y, int width, int height) const {
    out.clear();
    // No clipping here: out always gets width x height cells, and those outside the grid read
    // blank.
    for (int r = y; r < y + height; ++r) {
        for (int c = x; c < x + width; ++c)
            out.append(cellAt(c, r));
    }
}

int CConsole::copyRow(int x, int y, int width, Cell* out) const {
    std::lock_guard<std::mutex> lock(m_gridMutex);
    // Bounds are checked under the lock, so a concurrent allocateGrid cannot shrink the grid
    // between the check and the copy.
    if (y < 0 || y >= rows() || x < 0 || x >= columns() || width <= 0) return 0;
    // Example: 80 columns, x = 75, width 10 copies 5 cells and returns 5.
    const int count = std::min(width, columns() - x);
    std::copy(rowAt(y) + x, rowAt(y) + x + count, out);
    return count;
}

// --- Scrolling --------------------------------------------------------------------

void CConsole::scrollUp(int x, int y, int width, int height, int lines, uint8_t attribute) {
    scroll(x, y, width, height, lines, attribute, true);
}

void CConsole::scrollDown(int x, int y, int width, int height, int lines, uint8_t attribute) {
    scroll(x, y, width, height, lines, attribute, false);
}

void CConsole::moveRows(int x, int y, int width, int height, int lines, uint8_t attribute,
                        bool up) {
    std::lock_guard<std::mutex> lock(m_gridMutex);
    for (int i = 0; i < height; ++i) {
        // Up: top row first, taking row r + lines; down: bottom row first.
        const int r = up ? y + i : y + height - 1 - i;
        // Example: scrolling up 5 rows by 2 gives the first three rows the contents of rows +2 to
        // +4. The last two have a source outside the rectangle and become spaces.
        const int source = up ? r + lines : r - lines;
        Cell* target = rowAt(r) + x;
        if (source >= y && source < y + height)
            std::copy(rowAt(source) + x, rowAt(source) + x + width, target);
        else
            std::fill(target, target + width, Cell{' ', attribute});
    }
}

void CConsole::scroll(int x, int y, int width, int height, int lines, uint8_t attribute, bool up) {
    if (lines <= 0 || !clipRect(x, y, width, height)) return;
    // A count larger than the rectangle blanks all of it; kept is then 0 and no pixels are copied.
    lines = std::min(lines, height);
    // Pixels about to move must be current: paint what a batch still owes
    // (its coordinates would no longer match after the move).
    paintDirty();
    // Hide the cursor so that its pixels do not travel with the rows.
    const int column = cursorColumn(), row = cursorRow();
    if (cursorSize() > 0 && column >= x && column < x + width && row >= y && row < y + height) {
        // Phase 5 makes cursorShown false, so this paint erases the cursor from its cell.
        setBlinkPhase(5);
        paintNow(column, row, 1, 1);
    }
    moveRows(x, y, width, height, lines, attribute, up);
    const int kept = height - lines;
    // Example: scrolling up 3 in rows 0-9 copies the pixels of rows 3-9 to rows 0-6. Rows 7-9 are
    // then invalidated.
    if (m_window && kept > 0)
        m_window->copyPixels(x, up ? y + lines : y, width, kept, x, up ? y : y + lines);
    // Inside a batch the uncovered rows wait for it: the caller is about to
    // fill them, and they are then painted once.
    invalidate(x, up ? y + kept : y, width, lines);
}

// --- Repainting -------------------------------------------------------------------------

void CConsole::paintNow(int x, int y, int width, int height) {
    // Without a window, or when the rectangle misses the grid, nothing is painted.
    if (m_window && clipRect(x, y, width, height)) m_window->paint(x, y, width, height);
}

// Paints what a batch collected and empties it; nothing when it is empty.
void CConsole::paintDirty() {
    // The rectangle is emptied under the batch lock and painted after the lock is released.
    const DirtyRect dirty = takeDirty();
    if (!dirty.empty())
        paintNow(dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top);
}

CConsole::DirtyRect CConsole::takeDirty() {
    std::lock_guard<std::mutex> lock(m_batchMutex);
    const DirtyRect dirty = m_dirty;
    m_dirty = DirtyRect();
    return dirty;
}

void CConsole::invalidate(int x, int y, int width, int height) {
    {
        std::lock_guard<std::mutex> lock(m_batchMutex);
        // Inside a batch the rectangle is only merged. The lock is dropped before painting outside
        // one.
        if (m_updateDepth > 0) {
            m_dirty.merge(x, y, width, height);
            return;
        }
    }
    paintNow(x, y, width, height);
}

void CConsole::DirtyRect::merge(int x, int y, int width, int height) {
    // The rectangle grows to the bounding box of all the parts. For example, (2,3,4x1) then
    // (10,1,2x2) gives left 2, top 1, right 12, bottom 4, which includes unchanged cells in
    // between.
    if (empty()) {
        *this = DirtyRect{x, y, x + width, y + height};
        return;
    }
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + width);
    bottom = std::max(bottom, y + height);
}

void CConsole::beginUpdate() {
    std::lock_guard<std::mutex> lock(m_batchMutex);
    // Only the outermost begin clears the collected rectangle; nested ones only count.
    if (m_updateDepth++ == 0) m_dirty = DirtyRect();
}

void CConsole::endUpdate() {
    {
        std::lock_guard<std::mutex> lock(m_batchMutex);
        // An extra endUpdate at depth 0 does nothing. Only the call that brings the depth to 0
        // paints.
        if (m_updateDepth == 0 || --m_updateDepth > 0) return;
    }
    paintDirty();
}

unsigned CConsole::updateDepth() const {
    std::lock_guard<std::mutex> lock(m_batchMutex);
    return m_updateDepth;
}

// --- Cursor ---------------------------------------------------------------------------------

void CConsole::setCursor(int column, int row) {
    const int oldColumn = cursorColumn(), oldRow = cursorRow();
    // An unchanged position neither repaints nor restarts the blink.
    if (column == oldColumn && row == oldRow) return;
    m_cursorColumn = column;
    m_cursorRow = row;
    // Phase 0 shows the cursor at once. The old cell is repainted to erase the cursor and the new
    // cell to draw it.
    setBlinkPhase(0);
    invalidate(oldColumn, oldRow, 1, 1);
    invalidate(column, row, 1, 1);
}

void CConsole::setCursorSize(int percent) {
    if (percent == cursorSize()) return;
    m_cursorSize = percent;
    setBlinkPhase(0);
    invalidate(cursorColumn(), cursorRow(), 1, 1);
}

// --- Size, font and services ------------------------------------------------------------

void CConsole::resize(int columns, int rows, const Estring& fontFamily, int fontSize) {
    if (!fontFamily.empty()) m_fontFamily = fontFamily;
    if (fontSize != 0) m_fontSize = fontSize;
    // Sizes of 0 or below keep the current ones, through the accessors.
    allocateGrid(columns > 0 ? columns : this->columns(), rows > 0 ? rows : this->rows());
    // What a batch collected refers to the old grid; everything is redrawn.
    takeDirty();
    // The window resizes itself to the new grid after the batch rectangle is discarded.
    if (m_window) m_window->gridResized();
}

void CConsole::setCellSize(int width, int height) {
    m_cellWidth = width;
    m_cellHeight = height;
}

void CConsole::setCodePage(uint32_t codePage) {
    if (codePage != 0) m_codePage = codePage;
}

Westring CConsole::fromCodePage(const char* text) const {
    Westring wide;
    // An unknown code page converts nothing: show the bytes as Latin-1.
    if (text && !CodePage::toWide(static_cast<int>(m_codePage), Estring(text), wide) &&
        wide.empty())
        wide = Westring::fromLatin1(text);
    return wide;
}

void CConsole::setTitle(const Westring& title) {
    if (m_window) m_window->setTitle(title);
}

void CConsole::setTitle(const char* title) {
    setTitle(fromCodePage(title));
}

void CConsole::setIcons(const std::vector<Estring>& files) {
    if (m_window) m_window->setIcons(files);
}

void CConsole::beep() {
    if (m_window) m_window->beep();
}

void CConsole::copyToClipboard(const Westring& text) {
    if (m_window) m_window->copyToClipboard(text);
}

void CConsole::copyToClipboard(const char* text) {
    copyToClipboard(fromCodePage(text));
}

Westring CConsole::pasteFromClipboard() {
    // Without a window the service calls do nothing, and paste returns empty text.
    return m_window ? m_window->pasteFromClipboard() : Westring();
}
