#pragma once

#include "console/Cell.h"
#include "console/gtk/RowRuns.h"

#include <gtkmm/drawingarea.h>

#include <vector>

class CConsole;

// The surface the console's cells are painted on. Cells are painted row by
// row (one Pango layout per row, one foreground attribute per run) into an
// off-screen pixmap of the whole grid; expose events copy from the pixmap, so
// the screen is restored without touching the grid.
//
// Threads: every member runs with the GDK lock held (window thread, or the
// application and blink threads inside a GdkLock).
class CConsoleDrawingArea : public Gtk::DrawingArea {
public:
    explicit CConsoleDrawingArea(CConsole& console);
    ~CConsoleDrawingArea() override;

    // Measures the cell of the console's font (family and size) and reports
    // it to the console; sizes the area to the grid and drops the pixmap.
    void fitToGrid();
    // Repaints a rectangle of cells (inside the grid) into the pixmap and
    // queues it for the screen.
    void paint(int x, int y, int width, int height);
    // Moves a rectangle of painted cells within the pixmap (scrolling).
    void copyPixels(int x, int y, int width, int height, int destX, int destY);

protected:
    bool on_expose_event(GdkEventExpose* event) override;

private:
    void measureCell();
    bool ensurePixmap();
    void paintRow(cairo_t* cr, int x, int row, int width);
    void paintBackgrounds(cairo_t* cr, int x, int row);
    void paintText(cairo_t* cr, int x, int row);
    void fitClustersToCells();
    void paintWide(cairo_t* cr, int x, int row);
    void paintTwoCellCharacters(cairo_t* cr, int x, int row);
    void paintTwoCellCharacter(cairo_t* cr, int column, int row, const RowRuns::TwoCell& wide);
    void paintUnderlines(cairo_t* cr, int x, int row, int count);
    void paintCursor(cairo_t* cr, int x, int row, int count);
    void setColour(cairo_t* cr, int index);

    CConsole& m_console;
    int m_cellWidth = 1;
    int m_cellHeight = 1;
    PangoContext* m_pango = nullptr; // owned; made by measureCell
    PangoLayout* m_layout = nullptr; // owned; reused for every row
    GdkPixmap* m_pixmap = nullptr;   // owned; null until the first paint after a resize
    GdkGC* m_copyGc = nullptr;       // owned; for pixel copies, made with the pixmap
    std::vector<Cell> m_rowCells;
    RowRuns m_runs;

    // A character (with any marks Pango joins to it) that the fonts draw
    // wider than its cells: a CJK ideograph, an emoji.
    struct WideCluster {
        int cell;       // first cell of the row run, from x
        int cells;      // characters, so cells, it takes
        unsigned start; // bytes in the row text
        unsigned end;
        int width; // the font's advance, Pango units
    };
    std::vector<WideCluster> m_wide; // of the row being painted
};
