#pragma once

#include "console/Cell.h"
#include "console/CellString.h"

#include <cstdint>
#include <memory>

class CConsole;
class Westring;

// A rectangle of the console with the cells it covers saved, an optional
// double-line frame and shadow, and text output relative to its inside.
// Creating a Win saves the screen under it; destroying it puts the screen
// back, so windows stack and unstack without their owners repainting.
// Dialogs, the clock, progress boxes and the terminal's alternate screen are
// all Wins.
//
// Output positions are relative to the origin: the top-left inside cell (the
// cell after the frame when there is one). Output is not clipped to the
// window, so a caller may write on its frame (row -1). Application thread.
class Win {
public:
    // left < 0 centres the window: right is then its width. top < 0 places it
    // vertically: bottom is then its height and top becomes
    // (height - screen rows) / top (-1 bottom, -2 centred, -3 a third down).
    // attribute >= 0 fills the window with spaces in it; a negative attribute
    // leaves the screen as it is. frameAttribute >= 0 draws a double frame.
    // A shadow falls when shadows are on, the window is framed, noShadow is
    // false and there is room for it (a row below, two columns right).
    Win(int left, int top, int right, int bottom, int attribute, int frameAttribute = -1,
        bool noShadow = false);
    // Restores the saved screen unless hidden.
    virtual ~Win();
    Win(const Win&) = delete;
    Win& operator=(const Win&) = delete;

    // The "Shadows" setting; on by default.
    static void setShadows(bool on);
    static bool shadows();

    int left() const { return m_left; }
    int top() const { return m_top; }
    int right() const { return m_right; }
    int bottom() const { return m_bottom; }
    int originX() const { return m_originX; }
    int originY() const { return m_originY; }
    // Size of the inside (without the frame).
    int insideWidth() const { return m_right + 1 - m_originX - (m_framed ? 1 : 0); }
    int insideHeight() const { return m_bottom + 1 - m_originY - (m_framed ? 1 : 0); }
    int writeX() const { return m_writeX; }
    int writeY() const { return m_writeY; }
    uint8_t attribute() const { return m_attribute; }
    void setAttribute(uint8_t attribute) { m_attribute = attribute; }
    bool hasShadow() const { return m_shadow; }
    bool isFramed() const { return m_framed; }
    bool isHidden() const { return m_hidden; }
    CConsole& console() const { return *m_console; }

    // Hidden: the saved screen is shown in place of the window (and its
    // shadow); showing again swaps them back.
    void setHidden(bool hidden);

    // Text output. Each leaves the write position after the text, on row y.
    // The forms without an attribute use the window's; those without a
    // position write at the write position. 8-bit text is in the console
    // code page.
    void writeText(int x, int y, const wchar_t* text, uint8_t attribute);
    void writeText(int x, int y, const Westring& text, uint8_t attribute);
    void writeText(int x, int y, const Westring& text) { writeText(x, y, text, m_attribute); }
    void writeText(const Westring& text, uint8_t attribute) {
        writeText(m_writeX, m_writeY, text, attribute);
    }
    void writeText(const Westring& text) { writeText(m_writeX, m_writeY, text, m_attribute); }
    void write8(int x, int y, const char* text, uint8_t attribute);
    void write8(int x, int y, const char* text) { write8(x, y, text, m_attribute); }
    void write8(const char* text, uint8_t attribute) {
        write8(m_writeX, m_writeY, text, attribute);
    }
    void write8(const char* text) { write8(m_writeX, m_writeY, text, m_attribute); }

    // Centred on the inside width of the window.
    void writeCentred(int row, const Westring& text, uint8_t attribute);
    void writeCentred(int row, const Westring& text) { writeCentred(row, text, m_attribute); }

    // A zero-terminated run of cells / a CellString, as they are.
    void writeCells(int x, int y, const Cell* cells);
    void writeCellString(int x, int y, const CellString& cells);

    // Writes text, then marks hot keys: for each character of hotKeys, the
    // first cell holding it in upper case (else in lower case) gets
    // foreground 14 (15 when the attribute's foreground is 14); on a
    // background of 7 the attribute's foreground with bit 0 flipped instead.
    void writeWithHotKeys(int x, int y, const char* text, const char* hotKeys, uint8_t attribute);

    // Writes text over successive rows in the window attribute, breaking at
    // the last space that fits (or, with none, one column short of the
    // width) and dropping leading white space of each following row, which
    // starts at column 0. Stops at the window's last row. Returns the number
    // of rows written.
    int writeWrapped(int x, int y, const Westring& text);

    // Spaces in the attribute from the write position to the inside's right
    // edge.
    void clearToEndOfLine(uint8_t attribute);
    // Spaces in the window attribute over the inside rows from firstRow,
    // leaving rowsLeftAtBottom rows at the bottom untouched.
    void clear(int firstRow, int rowsLeftAtBottom);
    void clearAll() { clear(0, 0); }

    // Scrolls a rectangle of the inside: up by n, or down by -n when n < 1,
    // uncovering spaces in the window attribute.
    void scroll(int x, int y, int width, int height, int n);

    // Stores the write position and moves the console cursor there.
    void setCursor(int x, int y);

private:
    void place(int left, int top, int right, int bottom);
    void drawShadow();
    void drawFrame(uint8_t attribute);
    void swapWithSaved();
    int savedWidth() const { return m_right - m_left + 1 + (m_shadow ? 2 : 0); }
    int savedHeight() const { return m_bottom - m_top + 1 + (m_shadow ? 1 : 0); }

    CConsole* m_console;
    std::unique_ptr<Cell[]> m_savedCells;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    int m_originX = 0, m_originY = 0;
    int m_writeX = 0, m_writeY = 0;
    // Not set by a negative creation attribute; such windows write with
    // explicit attributes, and white on black is what they get otherwise.
    uint8_t m_attribute = kBlankAttribute;
    bool m_shadow = false;
    bool m_framed = false;
    bool m_hidden = false;
};
