/*
 * Places each panel's window on its half of the console, shares one column layout between both
 * panels, and copies what PanelPainter paints into the window row by row. draw and drawCursorBar
 * do nothing while the window is missing, so open must have run first. setVisible ties the
 * window's lifetime to the visible flag.
 */
#include "panels/PanelWindow.h"

#include "console/CConsole.h"
#include "console/Win.h"
#include "dialogs/ShortenPath.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelPainter.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

namespace {

void copyRows(Win& win, const PanelCanvas& canvas, int firstRow, int lastRow) {
    // Rows past the canvas height are skipped, so a caller may pass a last row beyond it.
    for (int y = firstRow; y <= lastRow && y < canvas.height(); ++y) {
        std::vector<Cell> row = canvas.rowCells(y);
        win.writeCells(0, y, row.data());
    }
}

} // namespace

ColumnLayout& PanelWindow::layout() {
    // One function-local layout serves both panels and is recomputed on every open.
    static ColumnLayout shared;
    return shared;
}

int PanelWindow::clockWidth(const TPanel& panel) {
    // Only the right panel (side 1) gives up columns to the clock; the 12-hour form takes one
    // column more than the 24-hour form.
    if (!settings().Clock || panel.side != 1) return 0;
    return settings().TimeMode == 24 ? 5 : 6;
}

void PanelWindow::open(TPanel& panel) {
    int width = PanelGeometry::panelWidth();
    // The left panel starts at column 0 and the right panel one panel width further on.
    int left = panel.side * width;
    int bottom = PanelGeometry::listHeight() + 3;
    panel.window = std::make_unique<Win>(left, 0, left + width - 1, bottom, -1, -1, true);
    layout().compute(PanelGeometry::innerWidth());
    panel.redraw = true;
    // Reading the directory places the cursor itself, so the else branch is needed only when no
    // read happens.
    if (panel.reread)
        PanelReader::read(panel);
    else
        // The page may have shrunk under the cursor: the entry under the
        // cursor must stay on screen, or commands would act on a name the
        // user cannot see.
        panel.placeCursor(panel.currentIndex(), PanelGeometry::pageSize(panel.style));
}

void PanelWindow::close(TPanel& panel) {
    panel.window.reset();
}

void PanelWindow::setVisible(TPanel& panel, bool visible) {
    panel.visible = visible;
    if (visible && !panel.window) open(panel);
    if (!visible) close(panel);
}

void PanelWindow::draw(TPanel& panel, bool active) {
    if (!panel.visible || !panel.window) return;
    PanelPainter painter(panel, layout(), {active, clockWidth(panel)});
    PanelCanvas canvas = painter.paint();
    CConsole& console = panel.window->console();
    console.beginUpdate();
    copyRows(*panel.window, canvas, 0, canvas.height() - 1);
    console.endUpdate();
    // Clearing redraw only after the copy keeps a failed draw from being marked as done.
    panel.redraw = false;
    if (active) {
        // The same form as the program's other titles: "Varnel: " + text.
        Westring path = panel.path;
        shortenPath(path, 50);
        console.setTitle(Westring(L"Varnel: ") + path);
    }
}

void PanelWindow::drawCursorBar(TPanel& panel, bool on) {
    if (!panel.visible || !panel.window || panel.kind != kPanelFiles || !panel.current()) return;
    PanelPainter painter(panel, layout(), {on, clockWidth(panel)});
    // The whole panel is painted, but only the cursor's row is copied to the window.
    PanelCanvas canvas = painter.paint();
    int height = PanelGeometry::listHeight();
    // Row 0 is the frame's top line, so entry rows start at 1. The modulo folds later columns back
    // onto the list; for example, cursorRow 23 with a list height of 20 lands on window row 4.
    int row = 1 + panel.cursorRow % height;
    copyRows(*panel.window, canvas, row, row);
}
