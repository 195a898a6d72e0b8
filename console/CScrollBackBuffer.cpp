#include "console/CScrollBackBuffer.h"

#include "console/CConsole.h"

#include <memory>

void CScrollBackBuffer::saveCells(const Cell* cells, int count) {
    // Trailing blanks like the last cell are not stored; the default
    // attribute brings them back. Most rows are short, so this keeps the
    // buffer small.
    int length = count;
    uint8_t padAttribute = kBlankAttribute;
    if (count > 0 && cells[count - 1].ch == ' ') {
        padAttribute = cells[count - 1].attr;
        while (length > 0 && cells[length - 1].ch == ' ' && cells[length - 1].attr == padAttribute)
            --length;
    }
    auto row = std::make_unique<CellString>(length);
    row->assign(cells, length);
    row->setDefaultAttribute(padAttribute);
    append(row.release());
}

void CScrollBackBuffer::saveScreenRow(const CConsole& console, int row) {
    const int width = console.columns();
    std::unique_ptr<Cell[]> cells = console.saveArea(0, row, width, 1);
    saveCells(cells.get(), width);
}

void CScrollBackBuffer::removeLast(int count) {
    for (int k = 0; k<count&& this->count()> 0; ++k) {
        setCurrentIndex(this->count() - 1);
        remove();
    }
}

CScrollBackBuffer& scrollBackBuffer() {
    static CScrollBackBuffer buffer;
    return buffer;
}
