#pragma once

#include "shell/Settings.h"

enum ColumnKind : int {
    kColumnName,
    kColumnSize,
    kColumnDate,
    kColumnTime,
    kColumnMode,
    kColumnOwner,
    kColumnGroup
};

struct Column {
    ColumnKind kind;
    int minimum;
    int maximum;
    int width; // current width
    int x;     // offset inside the panel's inner area
};

// The columns of the five list styles for one inner panel width. The spare
// width beyond the minimums is shared out in proportion to each column's
// width, pass after pass, never beyond a column's maximum.
class ColumnLayout {
public:
    static constexpr int kMaxColumns = 5;

    ColumnLayout() { compute(38); }
    void compute(int innerWidth);

    int count(int style) const;
    const Column& column(int style, int index) const { return m_columns[clampStyle(style)][index]; }
    // True where every column holds entries (brief, brief-wide).
    static bool columnsOfEntries(int style) {
        return style == Settings::kStyleBrief || style == Settings::kStyleBriefWide;
    }

private:
    static int clampStyle(int style) { return style >= 0 && style < 5 ? style : 1; }
    void share(int style, int innerWidth);

    Column m_columns[5][kMaxColumns];
    int m_count[5] = {};
};
