#include "panels/PanelGeometry.h"

#include "shell/Settings.h"

// The defaults describe an 80×25 full-screen layout: 25 − 6 gives a list height of 19.
int PanelGeometry::s_columns = 80;
int PanelGeometry::s_rows = 25;
int PanelGeometry::s_listHeight = 19;

void PanelGeometry::set(int columns, int rows, bool fullScreen) {
    s_columns = columns;
    s_rows = rows;
    s_listHeight = listHeightFor(rows, fullScreen);
    // Small screens are clamped to at least one entry row, so page sizes never reach zero.
    if (s_listHeight < 1) s_listHeight = 1;
}

int PanelGeometry::pageSize(int style) {
    // Brief shows three columns of entries and BriefWide shows two; other styles show one. For
    // example, a list height of 19 gives a Brief page of 57.
    if (style == Settings::kStyleBrief) return 3 * s_listHeight;
    if (style == Settings::kStyleBriefWide) return 2 * s_listHeight;
    return s_listHeight;
}
