/*
 * Keeps a rectangle of the console whose covered cells are saved when it is built and put back
 * when it is destroyed or hidden. The constructor works out the placement, decides on a shadow,
 * saves the area including the shadow's extra row and columns, then fills, shadows and frames it
 * inside one console update. The frame moves the origin inside itself, and all text output,
 * scrolling and clearing are offset by that origin and track a write position for the forms that
 * take none. Hiding swaps the saved cells with what is on screen, so the same buffer holds
 * whichever picture is not shown.
 */
#include "console/Win.h"

#include "console/CConsole.h"
#include "foundation/Westring.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace {

// Read only when a window is created; changing it leaves existing windows' shadows as they are.
bool g_shadows = true;

// The double frame.
constexpr wchar_t kTopLeft = 0x2554, kTopRight = 0x2557, kBottomLeft = 0x255A,
                  kBottomRight = 0x255D, kHorizontal = 0x2550, kVertical = 0x2551;

// Shadow colour: black background; bright foregrounds lose their bright bit,
// dark ones become dark grey.
uint8_t shadowAttribute(uint8_t attribute) {
    // The result carries only a foreground, so the shadow's background is 0; foreground 14, for
    // example, becomes 6.
    const int foreground = foregroundOf(attribute);
    return static_cast<uint8_t>(foreground >= 8 ? foreground - 8 : BrightBlack);
}

} // namespace

void Win::setShadows(bool on) {
    g_shadows = on;
}

bool Win::shadows() {
    return g_shadows;
}

Win::Win(int left, int top, int right, int bottom, int attribute, int frameAttribute, bool noShadow)
    : m_console(CConsole::current()) {
    place(left, top, right, bottom);
    // m_shadow must be decided before saveArea, because savedWidth and savedHeight grow by the
    // shadow's two columns and one row.
    m_shadow = g_shadows && frameAttribute >= 0 && !noShadow && m_bottom + 1 < m_console->rows() &&
               m_right + 2 < m_console->columns();
    m_savedCells = m_console->saveArea(m_left, m_top, savedWidth(), savedHeight());
    m_console->beginUpdate();
    if (attribute >= 0) {
        m_attribute = static_cast<uint8_t>(attribute);
        m_console->fillArea(m_left, m_top, m_right - m_left + 1, m_bottom - m_top + 1, m_attribute);
    }
    // The shadow reads the cells already on screen and darkens them, so it is drawn after the save
    // and before anything else changes them.
    if (m_shadow) drawShadow();
    m_originX = m_left;
    m_originY = m_top;
    if (frameAttribute >= 0) drawFrame(static_cast<uint8_t>(frameAttribute));
    m_console->endUpdate();
}

Win::~Win() {
    if (!m_hidden)
        m_console->restoreArea(m_left, m_top, savedWidth(), savedHeight(), m_savedCells.get());
}

void Win::place(int left, int top, int right, int bottom) {
    if (left < 0) {
        const int width = right;
        left = (m_console->columns() - width) / 2;
        right = left + width - 1;
    }
    if (top < 0) {
        const int height = bottom;
        // Dividing by the negative top gives a row counted from the bottom: with 25 rows and a
        // height of 10, -1 gives 15 (rows 15 to 24) and -2 gives -15 / -2 = 7.
        top = (height - m_console->rows()) / top;
        bottom = top + height - 1;
    }
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

// The shadow is the row below the window from two columns in, and the two
// columns to its right from one row down; each cell is recoloured once.
void Win::drawShadow() {
    auto darken = [this](int x, int y) {
        // Each cell keeps its character and only gets its own attribute darkened, so text under
        // the shadow stays readable.
        m_console->setAttributes(x, y, 1, shadowAttribute(m_console->cellAt(x, y).attr));
    };
    for (int x = m_left + 2; x <= m_right + 2; ++x)
        darken(x, m_bottom + 1);
    for (int y = m_top + 1; y <= m_bottom; ++y) {
        darken(m_right + 1, y);
        darken(m_right + 2, y);
    }
}

void Win::drawFrame(uint8_t attribute) {
    // The corners take the two outer columns, so a window from 10 to 29 has 18 horizontal cells
    // per edge.
    const int inner = m_right - m_left - 1;
    m_console->fillRun(m_left, m_top, 1, Cell{kTopLeft, attribute});
    m_console->fillRun(m_left + 1, m_top, inner, Cell{kHorizontal, attribute});
    m_console->fillRun(m_right, m_top, 1, Cell{kTopRight, attribute});
    for (int y = m_top + 1; y < m_bottom; ++y) {
        m_console->fillRun(m_left, y, 1, Cell{kVertical, attribute});
        m_console->fillRun(m_right, y, 1, Cell{kVertical, attribute});
    }
    m_console->fillRun(m_left, m_bottom, 1, Cell{kBottomLeft, attribute});
    m_console->fillRun(m_left + 1, m_bottom, inner, Cell{kHorizontal, attribute});
    m_console->fillRun(m_right, m_bottom, 1, Cell{kBottomRight, attribute});
    m_framed = true;
    // From here on positions count from the first cell inside the frame.
    m_originX = m_left + 1;
    m_originY = m_top + 1;
}

void Win::swapWithSaved() {
    // After the exchange m_savedCells holds whatever was on screen, so calling this twice returns
    // both the screen and the buffer to where they started.
    std::unique_ptr<Cell[]> shown = m_console->saveArea(m_left, m_top, savedWidth(), savedHeight());
    m_console->restoreArea(m_left, m_top, savedWidth(), savedHeight(), m_savedCells.get());
    m_savedCells = std::move(shown);
}

void Win::setHidden(bool hidden) {
    if (hidden == m_hidden) return;
    swapWithSaved();
    m_hidden = hidden;
}

// --- Output --------------------------------------------------------------------------------

void Win::writeText(int x, int y, const wchar_t* text, uint8_t attribute) {
    m_console->writeText(m_originX + x, m_originY + y, text, attribute);
    // The write position counts wide characters up to the terminator; a null text counts as zero.
    int length = 0;
    while (text && text[length])
        ++length;
    m_writeX = x + length;
    m_writeY = y;
}

void Win::writeText(int x, int y, const Westring& text, uint8_t attribute) {
    writeText(x, y, text.c_str(), attribute);
}

void Win::write8(int x, int y, const char* text, uint8_t attribute) {
    writeText(x, y, m_console->fromCodePage(text), attribute);
}

void Win::writeCentred(int row, const Westring& text, uint8_t attribute) {
    // With a frame the origin is one cell in, so this reduces to (insideWidth - length) / 2: a
    // framed window 20 wide and a text of 6 give x = 6.
    const int x = (m_right + 1 - m_left - text.length() + (m_left - m_originX) * 2) / 2;
    writeText(x, row, text, attribute);
}

void Win::writeCells(int x, int y, const Cell* cells) {
    m_console->writeCells(m_originX + x, m_originY + y, cells);
}

void Win::writeCellString(int x, int y, const CellString& cells) {
    CellString terminated(cells);
    // writeCells expects a zero-terminated run, so a copy of the string gets a terminating cell.
    terminated.append(Cell{0, 0});
    writeCells(x, y, terminated.cells());
}

namespace {

// The hot-key colour for text written in `attribute`.
uint8_t hotKeyAttribute(uint8_t attribute) {
    const int foreground = foregroundOf(attribute), background = backgroundOf(attribute);
    // On a white background the foreground's lowest bit is flipped instead of switching to bright
    // yellow.
    if (background == White) return makeAttribute(foreground ^ 1, background);
    return makeAttribute(foreground == BrightYellow ? BrightWhite : BrightYellow, background);
}

int findChar(const Westring& text, wint_t ch) {
    for (int i = 0; text[i]; ++i) {
        if (static_cast<wint_t>(text[i]) == ch) return i;
    }
    return -1;
}

} // namespace

void Win::writeWithHotKeys(int x, int y, const char* text, const char* hotKeys, uint8_t attribute) {
    const Westring wide = m_console->fromCodePage(text);
    writeText(x, y, wide, attribute);
    const Westring keys = m_console->fromCodePage(hotKeys);
    for (int k = 0; keys[k]; ++k) {
        // Each index found in wide is used as a column offset from x, so one character of text is
        // taken to fill one cell.
        int at = findChar(wide, std::towupper(static_cast<wint_t>(keys[k])));
        if (at < 0) at = findChar(wide, std::towlower(static_cast<wint_t>(keys[k])));
        if (at >= 0)
            m_console->setAttributes(m_originX + x + at, m_originY + y, 1,
                                     hotKeyAttribute(attribute));
    }
}

int Win::writeWrapped(int x, int y, const Westring& text) {
    // The last usable row, relative to the origin, is the one above the bottom frame when there is
    // a frame.
    const int lastRow = m_bottom - (m_framed ? 1 : 0) - m_originY;
    const wchar_t* rest = text.c_str();
    int rows = 0;
    for (; *rest && y <= lastRow; ++y, ++rows, x = 0) {
        const int room = insideWidth() - x;
        int length = static_cast<int>(std::wcslen(rest));
        int skip = 0;
        if (length > room) {
            int space = room - 1;
            // Looks for the last space at or before index room - 1: with room 10 and "hello world
            // again", the space at 5 is found, "hello" is written and the space is skipped.
            while (space >= 0 && rest[space] != ' ')
                --space;
            // A line with no space is cut at room - 1 characters, but at least one, so the loop
            // always moves forward.
            length = space >= 0 ? space : std::max(room - 1, 1);
            skip = space >= 0 ? 1 : 0;
        }
        writeText(x, y, Westring(rest, length), m_attribute);
        rest += length + skip;
        while (*rest && std::iswspace(static_cast<wint_t>(*rest)))
            ++rest;
    }
    return rows;
}

void Win::clearToEndOfLine(uint8_t attribute) {
    // Uses the position left by the last write or setCursor; nothing is filled when that position
    // is already at or past the inside's right edge.
    const int count = insideWidth() - m_writeX;
    if (count > 0)
        m_console->fillRun(m_originX + m_writeX, m_originY + m_writeY, count, Cell{' ', attribute});
}

void Win::clear(int firstRow, int rowsLeftAtBottom) {
    const int height = insideHeight() - firstRow - rowsLeftAtBottom;
    if (height > 0)
        m_console->fillArea(m_originX, m_originY + firstRow, insideWidth(), height, m_attribute);
}

void Win::scroll(int x, int y, int width, int height, int n) {
    // A count of 0 goes to scrollDown with 0 lines.
    if (n < 1)
        m_console->scrollDown(m_originX + x, m_originY + y, width, height, -n, m_attribute);
    else
        m_console->scrollUp(m_originX + x, m_originY + y, width, height, n, m_attribute);
}

void Win::setCursor(int x, int y) {
    m_writeX = x;
    m_writeY = y;
    m_console->setCursor(m_originX + x, m_originY + y);
}
