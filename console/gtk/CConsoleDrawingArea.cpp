#include "console/gtk/CConsoleDrawingArea.h"

#include "console/CConsole.h"

#include <gdk/gdk.h>
#include <pango/pangocairo.h>

#include <algorithm>

namespace {

// Glyph whose logical extents give the cell size; in a monospace font every
// glyph has the same advance and the font's full line height.
constexpr PangoGlyph kMeasureGlyph = 65;

PangoFontDescription* fontOf(const CConsole& console) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, console.fontFamily().c_str());
    pango_font_description_set_size(font, std::max(1, console.fontSize()) * PANGO_SCALE);
    return font;
}

// Hinted metrics round every advance to whole pixels, so the text lands on
// the cell grid that measureCell computes with the same context.
PangoContext* makeContext() {
    PangoContext* context = gdk_pango_context_get_for_screen(gdk_screen_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return context;
}

} // namespace

CConsoleDrawingArea::CConsoleDrawingArea(CConsole& console) : m_console(console) {
    set_double_buffered(false); // the pixmap already is the back buffer
}

CConsoleDrawingArea::~CConsoleDrawingArea() {
    if (m_copyGc) g_object_unref(m_copyGc);
    if (m_pixmap) g_object_unref(m_pixmap);
    if (m_layout) g_object_unref(m_layout);
    if (m_pango) g_object_unref(m_pango);
}

void CConsoleDrawingArea::measureCell() {
    if (m_layout) g_object_unref(m_layout);
    if (m_pango) g_object_unref(m_pango);
    m_pango = makeContext();
    PangoFontDescription* font = fontOf(m_console);
    pango_context_set_font_description(m_pango, font);
    m_layout = pango_layout_new(m_pango);
    PangoFont* loaded = pango_context_load_font(m_pango, font);
    pango_font_description_free(font);
    PangoRectangle logical{0, 0, 0, 0};
    if (loaded) {
        pango_font_get_glyph_extents(loaded, kMeasureGlyph, nullptr, &logical);
        g_object_unref(loaded);
    }
    // A font that cannot be loaded still leaves a usable (if tiny) grid.
    m_cellWidth = std::max(1, logical.width / PANGO_SCALE);
    m_cellHeight = std::max(1, logical.height / PANGO_SCALE);
    m_console.setCellSize(m_cellWidth, m_cellHeight);
}

void CConsoleDrawingArea::fitToGrid() {
    measureCell();
    set_size_request(m_console.columns() * m_cellWidth, m_console.rows() * m_cellHeight);
    m_rowCells.resize(static_cast<size_t>(std::max(1, m_console.columns())));
    if (m_copyGc) g_object_unref(m_copyGc);
    if (m_pixmap) g_object_unref(m_pixmap);
    m_copyGc = nullptr;
    m_pixmap = nullptr;
}

bool CConsoleDrawingArea::ensurePixmap() {
    if (m_pixmap) return true;
    if (!get_window()) realize();
    if (!get_window()) return false;
    GdkWindow* window = get_window()->gobj();
    m_pixmap = gdk_pixmap_new(window, m_console.columns() * m_cellWidth,
                              m_console.rows() * m_cellHeight, -1);
    m_copyGc = gdk_gc_new(m_pixmap);
    cairo_t* cr = gdk_cairo_create(m_pixmap);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    queue_draw();
    return true;
}

void CConsoleDrawingArea::paint(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || !ensurePixmap()) return;
    cairo_t* cr = gdk_cairo_create(m_pixmap);
    pango_cairo_update_context(cr, m_pango);
    pango_layout_context_changed(m_layout);
    for (int row = y; row < y + height; ++row)
        paintRow(cr, x, row, width);
    cairo_destroy(cr);
    queue_draw_area(x * m_cellWidth, y * m_cellHeight, width * m_cellWidth, height * m_cellHeight);
}

// Each row is clipped to its own cells so that glyphs reaching past the line
// (accents, fallback fonts) cannot spoil neighbours that are not repainted.
void CConsoleDrawingArea::paintRow(cairo_t* cr, int x, int row, int width) {
    width = std::min(width, static_cast<int>(m_rowCells.size()));
    const int count = m_console.copyRow(x, row, width, m_rowCells.data());
    if (count <= 0) return;
    // A two-cell character is drawn whole: a rectangle that cuts one in
    // half takes in its other half.
    if (x > 0 && isContinuationCell(m_rowCells[0].ch)) return paintRow(cr, x - 1, row, width + 1);
    Cell next{' ', 0};
    if (count == width && m_console.copyRow(x + count, row, 1, &next) == 1 &&
        isContinuationCell(next.ch) && count < static_cast<int>(m_rowCells.size()))
        return paintRow(cr, x, row, width + 1);
    m_runs.build(m_rowCells.data(), count);
    cairo_save(cr);
    cairo_rectangle(cr, x * m_cellWidth, row * m_cellHeight, count * m_cellWidth, m_cellHeight);
    cairo_clip(cr);
    paintBackgrounds(cr, x, row);
    paintText(cr, x, row);
    paintTwoCellCharacters(cr, x, row);
    paintUnderlines(cr, x, row, count);
    paintCursor(cr, x, row, count);
    cairo_restore(cr);
}

// Backgrounds are filled cell-exact here rather than by Pango, whose
// background boxes follow the font's line height and could leave a gap or
// overlap the next row by a pixel.
void CConsoleDrawingArea::paintBackgrounds(cairo_t* cr, int x, int row) {
    for (const RowRuns::Run& run : m_runs.runs()) {
        setColour(cr, backgroundOf(run.attribute));
        cairo_rectangle(cr, (x + run.startCell) * m_cellWidth, row * m_cellHeight,
                        (run.endCell - run.startCell) * m_cellWidth, m_cellHeight);
        cairo_fill(cr);
    }
}

void CConsoleDrawingArea::paintText(cairo_t* cr, int x, int row) {
    const Palette& palette = m_console.palette();
    PangoAttrList* attributes = pango_attr_list_new();
    for (const RowRuns::Run& run : m_runs.runs()) {
        const PaletteEntry& colour = palette[foregroundOf(run.attribute)];
        PangoAttribute* fg = pango_attr_foreground_new(colour.red, colour.green, colour.blue);
        fg->start_index = run.startByte;
        fg->end_index = run.endByte;
        pango_attr_list_insert(attributes, fg); // the list takes it
    }
    const std::string& text = m_runs.text();
    pango_layout_set_text(m_layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_attributes(m_layout, attributes);
    pango_attr_list_unref(attributes);
    fitClustersToCells();
    cairo_move_to(cr, x * m_cellWidth, row * m_cellHeight);
    pango_cairo_show_layout(cr, m_layout);
    paintWide(cr, x, row);
}

// The grid holds one character per cell, and the screen must show it so, or
// the columns after a wide name would run into the next panel. Every
// cluster of the row's laid-out line gets exactly one cell per character,
// whatever advance the font or a fallback font gives it; a cluster drawn
// wider is blanked in the line and listed in m_wide for paintWide.
void CConsoleDrawingArea::fitClustersToCells() {
    m_wide.clear();
    PangoLayoutLine* line = pango_layout_get_line_readonly(m_layout, 0);
    if (!line) return;
    const char* text = m_runs.text().c_str();
    const int cell = m_cellWidth * PANGO_SCALE;
    for (GSList* item = line->runs; item; item = item->next) {
        const auto* run = static_cast<PangoLayoutRun*>(item->data);
        PangoGlyphString* glyphs = run->glyphs;
        const int offset = run->item->offset, count = glyphs->num_glyphs;
        const bool rightToLeft = run->item->analysis.level % 2;
        for (int first = 0, last = 0; first < count; first = last) {
            const int cluster = glyphs->log_clusters[first];
            int width = 0;
            for (last = first; last < count && glyphs->log_clusters[last] == cluster; ++last)
                width += glyphs->glyphs[last].geometry.width;
            // Glyphs are in visual order: a right-to-left cluster ends where
            // the glyph before it starts.
            const int next = rightToLeft ? (first > 0 ? glyphs->log_clusters[first - 1] : -1)
                                         : (last < count ? glyphs->log_clusters[last] : -1);
            const int end = next >= 0 ? next : run->item->length;
            const int cells =
                static_cast<int>(g_utf8_strlen(text + offset + cluster, end - cluster));
            if (width > cells * cell) {
                const int start = offset + cluster;
                const int at = static_cast<int>(g_utf8_pointer_to_offset(text, text + start));
                m_wide.push_back({at, cells, unsigned(start), unsigned(offset + end), width});
                for (int g = first; g < last; ++g)
                    glyphs->glyphs[g].glyph = PANGO_GLYPH_EMPTY;
            }
            glyphs->glyphs[last - 1].geometry.width += cells * cell - width;
        }
    }
}

// Each wide cluster is squeezed into its own cells, and clipped there.
void CConsoleDrawingArea::paintWide(cairo_t* cr, int x, int row) {
    const std::string& text = m_runs.text();
    for (const WideCluster& wide : m_wide) {
        pango_layout_set_text(m_layout, text.data() + wide.start, int(wide.end - wide.start));
        pango_layout_set_attributes(m_layout, nullptr);
        const double left = (x + wide.cell) * m_cellWidth, room = wide.cells * m_cellWidth;
        cairo_save(cr);
        cairo_rectangle(cr, left, row * m_cellHeight, room, m_cellHeight);
        cairo_clip(cr);
        setColour(cr, foregroundOf(m_rowCells[wide.cell].attr));
        cairo_translate(cr, left, row * m_cellHeight);
        cairo_scale(cr, room * PANGO_SCALE / wide.width, 1);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, m_layout);
        cairo_restore(cr);
    }
}

void CConsoleDrawingArea::paintTwoCellCharacters(cairo_t* cr, int x, int row) {
    for (const RowRuns::TwoCell& wide : m_runs.twoCellCharacters())
        paintTwoCellCharacter(cr, x + wide.cell, row, wide);
}

// A character of the user screen's terminal that takes two cells: centred
// across both, and kept inside them.
void CConsoleDrawingArea::paintTwoCellCharacter(cairo_t* cr, int column, int row,
                                                const RowRuns::TwoCell& wide) {
    char text[8];
    const int length = g_unichar_to_utf8(wide.ch, text);
    pango_layout_set_text(m_layout, text, length);
    pango_layout_set_attributes(m_layout, nullptr);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(m_layout, &width, &height);
    cairo_save(cr);
    cairo_rectangle(cr, column * m_cellWidth, row * m_cellHeight, 2 * m_cellWidth, m_cellHeight);
    cairo_clip(cr);
    setColour(cr, foregroundOf(wide.attribute));
    cairo_move_to(cr, column * m_cellWidth + std::max(0, 2 * m_cellWidth - width) / 2,
                  row * m_cellHeight);
    pango_cairo_show_layout(cr, m_layout);
    cairo_restore(cr);
}

// Underlined cells (the terminal's mark) get a line in their foreground
// colour just above the bottom of the cell.
void CConsoleDrawingArea::paintUnderlines(cairo_t* cr, int x, int row, int count) {
    const int thickness = std::max(1, m_cellHeight / 16);
    const int y = (row + 1) * m_cellHeight - thickness - std::max(1, m_cellHeight / 10);
    for (int i = 0; i < count; ++i) {
        const Cell cell = m_rowCells[static_cast<size_t>(i)];
        if (!(cell.ch & kCellUnderline)) continue;
        setColour(cr, foregroundOf(cell.attr));
        cairo_rectangle(cr, (x + i) * m_cellWidth, y, m_cellWidth, thickness);
        cairo_fill(cr);
    }
}

// The cursor is a bar at the bottom of its cell, cursorSize percent of the
// cell high: white, or black on backgrounds other than black and blue.
void CConsoleDrawingArea::paintCursor(cairo_t* cr, int x, int row, int count) {
    const int column = m_console.cursorColumn();
    if (!m_console.cursorShown() || m_console.cursorRow() != row || column < x ||
        column >= x + count)
        return;
    const int height = m_console.cursorSize() * m_cellHeight / 100;
    const bool white = backgroundOf(m_rowCells[column - x].attr) <= 1;
    cairo_set_source_rgb(cr, white ? 1 : 0, white ? 1 : 0, white ? 1 : 0);
    cairo_rectangle(cr, column * m_cellWidth, (row + 1) * m_cellHeight - height, m_cellWidth,
                    height);
    cairo_fill(cr);
}

void CConsoleDrawingArea::setColour(cairo_t* cr, int index) {
    const PaletteEntry& colour = m_console.palette()[index & 15];
    cairo_set_source_rgb(cr, colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0);
}

void CConsoleDrawingArea::copyPixels(int x, int y, int width, int height, int destX, int destY) {
    // Nothing painted yet: the moved cells are already in the grid.
    if (!m_pixmap) return paint(destX, destY, width, height);
    gdk_flush();
    gdk_draw_drawable(m_pixmap, m_copyGc, m_pixmap, x * m_cellWidth, y * m_cellHeight,
                      destX * m_cellWidth, destY * m_cellHeight, width * m_cellWidth,
                      height * m_cellHeight);
    queue_draw_area(destX * m_cellWidth, destY * m_cellHeight, width * m_cellWidth,
                    height * m_cellHeight);
}

bool CConsoleDrawingArea::on_expose_event(GdkEventExpose* event) {
    if (!m_pixmap || !get_window()) return true;
    const GdkRectangle& area = event->area;
    gdk_draw_drawable(get_window()->gobj(), m_copyGc, m_pixmap, area.x, area.y, area.x, area.y,
                      area.width, area.height);
    return true;
}
