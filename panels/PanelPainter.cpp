/*
 * Builds the picture of one panel in a fresh canvas. paint() lays down the frame and any column
 * dividers, then centres the title. A file panel then gets its entry rows and status line; an
 * information panel hands the canvas and the other panel to InfoPanelPainter. Each entry row goes
 * through paintEntryRow to paintCell, which draws either cellText or a link with its target, in
 * the attribute chosen by entryAttribute. The constructor captures the format options, widths and
 * list height once, and the colour rules are compiled on first use and then kept, so a painter
 * reflects the settings at the time it is built.
 */
#include "panels/PanelPainter.h"

#include "console/ColourClasses.h"
#include "dialogs/ShortenPath.h"
#include "panels/InfoPanelPainter.h"
#include "panels/PanelGeometry.h"
#include "panels/SizeFormat.h"
#include "panels/TPanel.h"
#include "panels/TreePanel.h"
#include "shell/FilterExpression.h"
#include "shell/LocaleFormats.h"
#include "shell/Settings.h"

#include <ctime>
#include <string>

namespace {

// Double lines draw the outer box and single lines draw the column dividers and the status
// separator; the tees join the dividers to the frame lines they meet.
constexpr wchar_t kFrameVertical = 0x2551;   // ║
constexpr wchar_t kFrameHorizontal = 0x2550; // ═
constexpr wchar_t kTopLeft = 0x2554;         // ╔
constexpr wchar_t kTopRight = 0x2557;        // ╗
constexpr wchar_t kBottomLeft = 0x255A;      // ╚
constexpr wchar_t kBottomRight = 0x255D;     // ╝
constexpr wchar_t kTopTee = 0x2564;          // ╤
constexpr wchar_t kBottomTee = 0x2567;       // ╧
constexpr wchar_t kLineLeft = 0x255F;        // ╟
constexpr wchar_t kLineRight = 0x2562;       // ╢
constexpr wchar_t kLineHorizontal = 0x2500;  // ─
constexpr wchar_t kLineUpTee = 0x2534;       // ┴
constexpr wchar_t kColumnSeparator = 0x2502; // │

} // namespace

// One compiled pattern from a colour association, with the colour words that apply to entries it
// matches.
struct PanelPainter::ColourRule {
    FilterExpression filter;
    Westring colour;
};

// Widths and height are read here only, so a change of geometry needs a new painter.
PanelPainter::PanelPainter(TPanel& panel, const ColumnLayout& layout, Options options)
    : m_panel(panel), m_layout(layout), m_options(options), m_format(formatOptions()),
      m_width(PanelGeometry::panelWidth()), m_inner(PanelGeometry::innerWidth()),
      m_height(PanelGeometry::listHeight()) {}

PanelPainter::~PanelPainter() = default;

EntryFormatOptions PanelPainter::formatOptions() {
    EntryFormatOptions options;
    options.keepExtVisible = settings().KeepExtVisible;
    // The separator is 0 when the ThousandSep setting is off, and the locale's separator
    // otherwise.
    options.thousandsSeparator = settings().ThousandSep ? localeFormats().thousandsSeparator() : 0;
    options.dateOrder = localeFormats().dateOrder();
    options.dateSeparator = localeFormats().dateSeparator();
    // The 24-hour clock is used only when TimeMode is exactly 24.
    options.clock24 = settings().TimeMode == 24;
    return options;
}

PanelCanvas PanelPainter::paint() {
    // Rows are: top frame at 0, entries at 1..H, separator at H+1, status at H+2 and bottom frame
    // at H+3. With H = 20 the canvas has 24 rows, the status line is at 22 and the bottom frame at
    // 23.
    PanelCanvas canvas(m_width, m_height + 4);
    paintFrame(canvas);
    paintTitle(canvas);
    // Kinds other than files and information get only the frame and the title.
    if (m_panel.kind == kPanelFiles) {
        paintEntries(canvas);
        canvas.put(1, m_height + 2, EntryFormat::padRight(statusText(), m_inner), colours[ccPanel]);
    } else if (m_panel.kind == kPanelInfo && m_panel.other) {
        InfoPanelPainter(*m_panel.other, canvas).paint();
    }
    return canvas;
}

void PanelPainter::paintFrame(PanelCanvas& canvas) {
    uint8_t attr = colours[ccPanel];
    int bottom = m_height + 3;
    bool columns = m_panel.kind == kPanelFiles && m_panel.style != Settings::kStyleTree;
    canvas.put(0, 0, kTopLeft, attr);
    canvas.fill(1, 0, m_inner, kFrameHorizontal, attr);
    canvas.put(m_width - 1, 0, kTopRight, attr);
    for (int y = 1; y < bottom; ++y) {
        canvas.put(0, y, kFrameVertical, attr);
        // Every inner cell is set to a space first, so any cell nothing else writes comes out
        // blank.
        canvas.fill(1, y, m_inner, L' ', attr);
        canvas.put(m_width - 1, y, kFrameVertical, attr);
    }
    canvas.put(0, bottom, kBottomLeft, attr);
    canvas.fill(1, bottom, m_inner, kFrameHorizontal, attr);
    canvas.put(m_width - 1, bottom, kBottomRight, attr);
    // Only file panels have the status separator, and only their non-tree styles have dividers.
    if (m_panel.kind != kPanelFiles) return;
    canvas.put(0, m_height + 1, kLineLeft, attr);
    canvas.fill(1, m_height + 1, m_inner, kLineHorizontal, attr);
    canvas.put(m_width - 1, m_height + 1, kLineRight, attr);
    if (!columns) return;
    int count = m_layout.count(m_panel.style);
    for (int i = 1; i < count; ++i) {
        // column.x is relative to the inner area, so text starts at canvas x = 1 + column.x and
        // the divider sits one cell left of it, at column.x. For column.x = 13, the divider is at
        // x 13 and the text at x 14.
        int x = 1 + m_layout.column(m_panel.style, i).x - 1;
        canvas.put(x, 0, kTopTee, attr);
        for (int y = 1; y <= m_height; ++y)
            canvas.put(x, y, kColumnSeparator, attr);
        canvas.put(x, m_height + 1, kLineUpTee, attr);
        canvas.put(x, bottom, kBottomTee, attr);
    }
}

void PanelPainter::paintTitle(PanelCanvas& canvas) {
    Westring title;
    if (m_panel.kind == kPanelInfo)
        title = L"INFO";
    else if (m_panel.style == Settings::kStyleTree)
        title = L"TREE";
    else {
        title = m_panel.path;
        // Room is the width less two frame cells, two padding spaces and the clock columns, but at
        // least 1.
        int room = m_width - 4 - m_options.clockWidth;
        if (room < 1) room = 1;
        shortenPath(title, room);
    }
    title = Westring(L" ") + title + L" ";
    // Centred first, then moved left so it ends before the clock, and never onto the left frame.
    // With width 40, clock 7 and a 30-cell title, x = 5; 35 > limit 32 moves it to 2.
    int x = (m_width - title.length()) / 2;
    int limit = m_width - 1 - m_options.clockWidth; // first column the clock covers
    if (x + title.length() > limit) x = limit - title.length();
    if (x < 1) x = 1;
    // The active panel uses the highlight slots, and an archive uses the tagged variants.
    int slot = m_options.active ? (m_panel.inArchive() ? ccHighlightTagged : ccHighlight)
                                : (m_panel.inArchive() ? ccTagged : ccPanel);
    canvas.put(x, 0, title, colours[slot]);
}

int PanelPainter::entryRows() const {
    return m_height;
}

void PanelPainter::paintEntries(PanelCanvas& canvas) {
    if (m_panel.style == Settings::kStyleTree) {
        paintTreeRows(canvas);
        return;
    }
    int style = m_panel.style;
    int columns = m_layout.count(style);
    // Here each layout column holds its own run of H entries, so column c, row r shows entry top +
    // c*H + r. With H = 20 and top = 40, column 1, row 3 shows entry 63. In other styles each row
    // is one entry spread over all columns.
    if (ColumnLayout::columnsOfEntries(style)) {
        for (int c = 0; c < columns; ++c)
            for (int row = 0; row < m_height; ++row)
                paintEntryRow(canvas, row, m_panel.top + c * m_height + row, c, c);
        return;
    }
    for (int row = 0; row < m_height; ++row)
        paintEntryRow(canvas, row, m_panel.top + row, 0, columns - 1);
}

void PanelPainter::paintTreeRows(PanelCanvas& canvas) {
    for (int row = 0; row < m_height; ++row) {
        int index = m_panel.top + row;
        // Rows past the last entry stay as the blank spaces left by paintFrame.
        if (index >= m_panel.count) break;
        bool cursor = m_options.active && index == m_panel.currentIndex();
        Westring text = TreePanel::rowText(m_panel, index);
        if (text.length() > m_inner) text.truncate(m_inner);
        canvas.put(1, 1 + row, EntryFormat::padRight(text, m_inner), entryAttribute(index, cursor));
    }
}

void PanelPainter::paintEntryRow(PanelCanvas& canvas, int row, int index, int firstColumn,
                                 int lastColumn) {
    // Cells past the end, common in later columns, stay blank.
    if (index < 0 || index >= m_panel.count) return;
    const entry& e = *m_panel.entries[index];
    // The cursor bar is drawn only in the active panel.
    bool cursor = m_options.active && index == m_panel.currentIndex();
    uint8_t attr = entryAttribute(index, cursor);
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const Column& column = m_layout.column(m_panel.style, c);
        paintCell(canvas, 1 + column.x, 1 + row, column, e, attr);
    }
}

// Tagging wins over everything else. Under the cursor, directories get their own highlight.
// Association colours apply only to untagged entries that are not under the cursor.
uint8_t PanelPainter::entryAttribute(int index, bool underCursor) {
    const entry& e = *m_panel.entries[index];
    if (e.tagged) return colours[underCursor ? ccHighlightTagged : ccTagged];
    if (underCursor) return colours[e.isDirectory() ? ccDirectoryHigh : ccHighlight];
    uint8_t base = colours[e.isDirectory() ? ccDirectories : ccPanel];
    return associatedColour(e, base);
}

uint8_t PanelPainter::associatedColour(const entry& e, uint8_t base) {
    // Compiled once per painter. A pattern that fails to compile is dropped without notice.
    if (!m_rulesCompiled) {
        m_rulesCompiled = true;
        auto compile = [](const AssociationList& list, std::vector<ColourRule>& rules) {
            for (const TAssociation& a : list) {
                ColourRule rule;
                if (rule.filter.compile(a.pattern) != 0) continue;
                rule.colour = a.value;
                rules.push_back(std::move(rule));
            }
        };
        compile(settings().FileColours, m_fileRules);
        compile(settings().DirectoryColours, m_directoryRules);
    }
    const std::vector<ColourRule>& rules = e.isDirectory() ? m_directoryRules : m_fileRules;
    // ".." never takes a rule colour.
    if (rules.empty() || e.isParent()) return base;
    // The time is taken once for all rules; the first rule that matches wins.
    time_t now = std::time(nullptr);
    FilterEntry view = e.filterView();
    for (const ColourRule& rule : rules)
        if (rule.filter.matches(view, now))
            return applyColourWords(rule.colour.c_str(), base);
    return base;
}

void PanelPainter::paintCell(PanelCanvas& canvas, int x, int y, const Column& column,
                             const entry& e, uint8_t attribute) {
    // Link targets appear only in the name column of the full style; every other cell goes through
    // cellText.
    if (column.kind == kColumnName && m_panel.style == Settings::kStyleFull && e.isLink()) {
        paintLinkName(canvas, x, y, column.width, e, attribute);
        return;
    }
    canvas.put(x, y, cellText(column, e), attribute);
}

Westring PanelPainter::linkTarget(const entry& e) {
    Westring full = m_panel.path;
    // The separator is skipped at the root, so no "//" appears.
    if (!m_panel.isRoot()) full += L'/';
    full += e.name();
    return m_panel.linkTargets.lookup(full);
}

// A link in full style: "name » target", the arrow light red when the
// target cannot be reached.
void PanelPainter::paintLinkName(PanelCanvas& canvas, int x, int y, int width, const entry& e,
                                 uint8_t attribute) {
    Westring name(e.name());
    // Only non-directory links get the link mark after the name.
    if (!e.isDirectory()) name += EntryFormat::kLinkMark;
    Westring text = name + L" " + EntryFormat::kLinkArrow + L" " + linkTarget(e);
    if (text.length() > width) text = EntryFormat::cutName(text, width, false);
    canvas.put(x, y, EntryFormat::padRight(text, width), attribute);
    // The arrow follows the name and one space. For a directory link "lib" the text is "lib »
    // target" and the arrow sits at x + 4. It is recoloured only when it still lies inside the cut
    // width.
    int arrow = name.length() + 1;
    if ((e.attributes & kEntryUnreachable) && arrow < width)
        canvas.put(x + arrow, y, EntryFormat::kLinkArrow, uint8_t((attribute & 0xF0) | 12));
}

Westring PanelPainter::cellText(const Column& column, const entry& e) {
    switch (column.kind) {
    case kColumnName:
        return EntryFormat::name(e, column.width, m_format);
    case kColumnSize:
        return EntryFormat::size(e, column.width, m_format);
    case kColumnDate:
        // Date and time are right-aligned and mode is left-aligned. An unknown column kind gives
        // an empty string.
        return EntryFormat::padLeft(EntryFormat::date(e, m_format), column.width);
    case kColumnTime:
        return EntryFormat::padLeft(EntryFormat::time(e, m_format), column.width);
    case kColumnMode:
        return EntryFormat::padRight(EntryFormat::permissions(e), column.width);
    case kColumnOwner:
        return EntryFormat::owner(e, column.width);
    case kColumnGroup:
        return EntryFormat::group(e, column.width);
    }
    return Westring();
}

// The entry as one row of the full style, fitted to the inner width.
Westring PanelPainter::fullRow(const entry& e) {
    // In the full style the columns are already on screen, so the status line shows only the name
    // and any link target.
    if (m_panel.style == Settings::kStyleFull) {
        Westring text(e.name());
        if (e.isLink()) text = text + L" " + EntryFormat::kLinkArrow + L" " + linkTarget(e);
        return EntryFormat::cutName(text, m_inner, m_format.keepExtVisible);
    }
    // In other styles the full style's columns are joined here with single spaces.
    Westring row;
    int count = m_layout.count(Settings::kStyleFull);
    for (int c = 0; c < count; ++c) {
        const Column& column = m_layout.column(Settings::kStyleFull, c);
        if (c > 0) row += L' ';
        row += cellText(column, e);
    }
    return row;
}

Westring PanelPainter::taggedStatus() {
    // With 3 tagged files the rest reads " bytes in 3 selected files"; "file" stays singular at 1.
    Westring rest = Westring(L" bytes in ") +
                    Westring::fromLatin1(std::to_string(m_panel.taggedCount).c_str()) +
                    L" selected file";
    if (m_panel.taggedCount > 1) rest += L's';
    // The size gets whatever the inner width leaves after the rest and two cells. The result is
    // centred with leading spaces only.
    int width = m_inner - 2 - rest.length();
    Westring text =
        SizeFormat::format(m_panel.taggedSize, width, m_format.thousandsSeparator) + rest;
    int pad = (m_inner - text.length()) / 2;
    Westring centred;
    for (int i = 0; i < pad; ++i)
        centred += L' ';
    return centred + text;
}

Westring PanelPainter::statusText() {
    // Status priority: read error, notice, quick search, tag summary, current entry, then the
    // empty-directory text.
    if (m_panel.readError)
        return m_panel.readError == 0x40000002 ? Westring(L" No disk in drive")
                                               : Westring(L" Error reading drive");
    if (!m_panel.notice.empty()) {
        Westring text = m_panel.notice;
        shortenPath(text, m_inner);
        return text;
    }
    if (!m_panel.quickSearch.empty()) {
        Westring text = Westring(L"Search: ") + m_panel.quickSearch;
        // A search too long for the line keeps its last inner-width characters, so the newest
        // typing stays visible.
        if (text.length() > m_inner) text = text.substr(text.length() - m_inner);
        return text;
    }
    if (m_panel.taggedCount > 0) return taggedStatus();
    if (entry* e = m_panel.current()) {
        // A tree panel shows its path instead of an entry row.
        if (m_panel.style == Settings::kStyleTree) {
            Westring path = m_panel.path;
            shortenPath(path, m_inner);
            return path;
        }
        return fullRow(*e);
    }
    return Westring(L"Directory is empty");
}
