#pragma once

#include "console/Cell.h"

#include <cstdint>
#include <vector>

class CConsole;

// The function-key labels on the bottom row: eight sets of ten, one for each
// combination of Alt, Ctrl and Shift (index Alt + 2 Ctrl + 4 Shift). The key
// number of each label is drawn in the command-line colour, its text in the
// menu-bar colour; the ten labels share the screen width equally.
class LabelRow {
public:
    static constexpr int kSets = 8;
    static constexpr int kKeys = 10;

    // The set index for modifier bits (modShift, modCtrl, modAlt).
    static int setIndex(uint32_t modifiers);
    // "1Help", "2Menu", ... of a set; key 0 is F1.
    static const char* label(int set, int key);

    // The row for a screen `columns` wide.
    static std::vector<Cell> cells(int columns, uint32_t modifiers);
    static void draw(CConsole& console, uint32_t modifiers);
    // Outside the main loop (a dialog waiting): draws the set of the
    // modifiers held now, unless a window covers the row, that is, unless
    // the row no longer shows the set drawn last.
    static void follow(CConsole& console);
    // The function key (0 for F1 .. 9 for F10) under column x.
    static int keyAtColumn(int x, int columns);
    // The key code of function key `key` with the modifiers, as the key
    // reader would deliver it.
    static uint32_t keyCode(int key, uint32_t modifiers);
};
