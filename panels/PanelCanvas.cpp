/*
 * A width × height grid of cells, all starting as kBlankCell. Writes outside the grid are dropped
 * without error. Rows can be read back as text or as zero-terminated cells.
 */
#include "panels/PanelCanvas.h"

// Negative sizes become 0, which gives an empty canvas where every put is clipped away.
PanelCanvas::PanelCanvas(int width, int height)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_cells(size_t(m_width) * size_t(m_height), kBlankCell) {}

void PanelCanvas::put(int x, int y, wchar_t c, uint8_t attribute) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_cells[size_t(y) * size_t(m_width) + size_t(x)] = Cell{uint32_t(c), attribute};
}

void PanelCanvas::put(int x, int y, const Westring& text, uint8_t attribute) {
    int length = text.length();
    for (int i = 0; i < length; ++i)
        put(x + i, y, text[i], attribute);
}

void PanelCanvas::fill(int x, int y, int count, wchar_t c, uint8_t attribute) {
    for (int i = 0; i < count; ++i)
        put(x + i, y, c, attribute);
}

Westring PanelCanvas::rowText(int y) const {
    Westring text;
    for (int x = 0; x < m_width; ++x)
        text += wchar_t(at(x, y).ch);
    return text;
}

std::vector<Cell> PanelCanvas::rowCells(int y) const {
    std::vector<Cell> row(m_cells.begin() + long(y) * m_width,
                          m_cells.begin() + long(y + 1) * m_width);
    // The trailing {0, 0} cell ends the row for Win::writeCells.
    row.push_back(Cell{0, 0});
    return row;
}
