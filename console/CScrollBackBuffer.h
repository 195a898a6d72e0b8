#pragma once

#include "console/Cell.h"
#include "console/CellString.h"
#include "foundation/TObjectStore.h"

class CConsole;

// The lines that scrolled off the top of the user screen, oldest first, one
// saved screen row per element. There is one for the whole program
// (scrollBackBuffer()); it has no line limit.
//
// A saved row keeps its cells up to the last one that differs from the blank
// ending the row; that blank's attribute becomes the element's default
// attribute, so padTo(width) gives the whole row back. Application thread.
class CScrollBackBuffer : public TObjectStore<CellString> {
public:
    // Appends `count` cells as one saved row.
    void saveCells(const Cell* cells, int count);
    // Appends console row `row` (the screen width).
    void saveScreenRow(const CConsole& console, int row);
    // Removes the last `count` rows (fewer when there are fewer).
    void removeLast(int count);
};

// The program's scroll-back buffer.
CScrollBackBuffer& scrollBackBuffer();
