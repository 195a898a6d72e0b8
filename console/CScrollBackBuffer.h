#pragma once

#include "console/Cell.h"
#include "console/CellString.h"
#include "foundation/TObjectStore.h"

#include <cstddef>

class CConsole;

// The lines that scrolled off the top of the user screen, oldest first, one
// saved screen row per element. There is one for the whole program
// (scrollBackBuffer()). Its rows are kept within a memory budget: when a new
// row passes it, the oldest rows are dropped, an eighth of the budget at a
// time so that a program printing for ever costs one shift per many rows.
//
// A saved row keeps its cells up to the last one that differs from the blank
// ending the row; that blank's attribute becomes the element's default
// attribute, so padTo(width) gives the whole row back. Application thread.
class CScrollBackBuffer : public TObjectStore<CellString> {
public:
    static constexpr size_t kDefaultBudget = size_t{64} << 20;

    ~CScrollBackBuffer() override { clear(); }
    void deleteItem(CellString* row) override;

    // The bytes the rows take, with their share of the pointer array.
    size_t memoryUsed() const { return m_bytes; }
    size_t memoryBudget() const { return m_budget; }
    // Drops the oldest rows at once when the buffer already holds more.
    void setMemoryBudget(size_t bytes);

    // Appends `count` cells as one saved row.
    void saveCells(const Cell* cells, int count);
    // Appends console row `row` (the screen width).
    void saveScreenRow(const CConsole& console, int row);
    // Removes the last `count` rows (fewer when there are fewer).
    void removeLast(int count);

private:
    static size_t rowBytes(const CellString& row);
    void dropOldestBeyond(size_t bytes);

    size_t m_bytes = 0;
    size_t m_budget = kDefaultBudget;
};

// The program's scroll-back buffer.
CScrollBackBuffer& scrollBackBuffer();
