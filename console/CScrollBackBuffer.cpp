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
    m_bytes += rowBytes(*row);
    append(row.release());
    if (m_bytes > m_budget) dropOldestBeyond(m_budget - m_budget / 8);
}

size_t CScrollBackBuffer::rowBytes(const CellString& row) {
    return sizeof(CellString) + sizeof(void*) + sizeof(Cell) * static_cast<size_t>(row.capacity());
}

void CScrollBackBuffer::deleteItem(CellString* row) {
    if (!row) return;
    m_bytes -= rowBytes(*row);
    delete row;
}

void CScrollBackBuffer::setMemoryBudget(size_t bytes) {
    m_budget = bytes;
    if (m_bytes > m_budget) dropOldestBeyond(m_budget);
}

// Drops the oldest rows until the rest fit in `bytes`, in one shift.
void CScrollBackBuffer::dropOldestBeyond(size_t bytes) {
    size_t freed = 0;
    int32_t drop = 0;
    while (drop < count() && m_bytes - freed > bytes)
        freed += rowBytes(*peek(drop++));
    removeFirst(drop);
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
