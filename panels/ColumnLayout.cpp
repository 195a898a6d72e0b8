/*
 * Lays out the columns of the five list styles for one inner panel width. kSpecs gives each style
 * its columns, ending with a row whose minimum is -1. share starts every column at its minimum,
 * takes one separator cell between neighbours, hands the rest out in passes in proportion to each
 * column's width until nothing is left or all are at their maximum, then sets each column's x
 * offset.
 */
#include "panels/ColumnLayout.h"

namespace {

struct ColumnSpec {
    ColumnKind kind;
    int minimum;
    int maximum;
};

const ColumnSpec kSpecs[5][ColumnLayout::kMaxColumns + 1] = {
    {{kColumnName, 12, 256}, {kColumnName, 12, 256}, {kColumnName, 12, 256}, {kColumnName, -1, 0}},
    {{kColumnName, 13, 256},
     {kColumnSize, 8, 10},
     {kColumnDate, 8, 8},
     {kColumnTime, 6, 6},
     {kColumnName, -1, 0}},
    {{kColumnSize, 8, 10}, {kColumnName, 29, 256}, {kColumnName, -1, 0}},
    {{kColumnName, 12, 256}, {kColumnName, 12, 256}, {kColumnName, -1, 0}},
    {{kColumnName, 12, 256},
     {kColumnSize, 7, 10},
     {kColumnMode, 9, 9},
     {kColumnOwner, 3, 10},
     {kColumnGroup, 3, 10},
     {kColumnName, -1, 0}},
};

} // namespace

int ColumnLayout::count(int style) const {
    return m_count[clampStyle(style)];
}

void ColumnLayout::compute(int innerWidth) {
    for (int style = 0; style < 5; ++style)
        share(style, innerWidth);
}

void ColumnLayout::share(int style, int innerWidth) {
    Column* columns = m_columns[style];
    int n = 0;
    int spare = innerWidth;
    // The row with minimum -1 ends the style's columns and is not copied.
    for (; kSpecs[style][n].minimum >= 0; ++n) {
        columns[n] = {kSpecs[style][n].kind, kSpecs[style][n].minimum, kSpecs[style][n].maximum,
                      kSpecs[style][n].minimum, 0};
        spare -= columns[n].minimum;
    }
    m_count[style] = n;
    // n columns need n - 1 separator cells.
    spare -= n - 1;
    while (spare > 0 && innerWidth > 0) {
        int unassigned = spare;
        for (int i = 0; i < n && unassigned > 0; ++i) {
            Column& c = columns[i];
            // Rounded up. With width 78 and style 0, spare is 78 - 36 - 2 = 40; each 12-wide
            // column gets ceil(40 * 12 / 78) = 7, leaving 19 for the next pass; the passes end at
            // widths 26, 26 and 24.
            int share = int((long(spare) * c.width + innerWidth - 1) / innerWidth);
            if (share > unassigned) share = unassigned;
            if (c.width + share > c.maximum) share = c.maximum - c.width;
            c.width += share;
            unassigned -= share;
        }
        // No column could take more in this pass, so the leftover stays unused.
        if (unassigned == spare) break; // every column is at its maximum
        spare = unassigned;
    }
    int x = 0;
    for (int i = 0; i < n; ++i) {
        columns[i].x = x;
        // Each offset skips the previous column and its separator cell.
        x += columns[i].width + 1;
    }
}
