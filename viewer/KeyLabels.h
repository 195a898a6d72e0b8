#pragma once

#include "console/Cell.h"

#include <vector>

class CConsole;

// A row of ten function-key labels ("1Help", "2Wrap", ...), as the panels,
// the viewer and the editor show them on the bottom row: the key number in
// the command-line colour, the text in the menu-bar colour, the width
// shared equally and the last cell of each slot left as a gap.
class KeyLabels {
public:
    static constexpr int kKeys = 10;

    // The row for a screen `columns` wide.
    static std::vector<Cell> cells(int columns, const char* const labels[kKeys]);
    static void draw(CConsole& console, const char* const labels[kKeys]);
    // The function key (0 for F1 .. 9 for F10) under column x.
    static int keyAtColumn(int x, int columns);
};
