#pragma once

#include "console/Cell.h"
#include "foundation/Westring.h"

#include <cstddef>
#include <vector>

// A rectangle of cells a panel is painted into before it goes to the screen,
// so the whole picture of a panel can be built (and tested) without a window.
class PanelCanvas {
public:
    PanelCanvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Writes text from (x, y), clipped to the canvas.
    void put(int x, int y, const Westring& text, uint8_t attribute);
    void put(int x, int y, wchar_t c, uint8_t attribute);
    void fill(int x, int y, int count, wchar_t c, uint8_t attribute);
    Cell at(int x, int y) const { return m_cells[size_t(y) * size_t(m_width) + size_t(x)]; }
    // One row as text.
    Westring rowText(int y) const;
    // Zero-terminated cells of one row, for Win::writeCells.
    std::vector<Cell> rowCells(int y) const;

private:
    int m_width;
    int m_height;
    std::vector<Cell> m_cells;
};
