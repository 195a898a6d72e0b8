#pragma once

#include "foundation/Westring.h"
#include "panels/ColumnLayout.h"
#include "panels/EntryFormat.h"
#include "panels/PanelCanvas.h"

#include <cstdint>
#include <vector>

class FilterExpression;
class TPanel;

// Paints a whole panel window (frame, path, entries, separators, status
// line) into a canvas of columns / 2 by list height + 4 cells. The picture
// depends only on the panel, the settings, the locale formats and the
// colours, so tests compare it directly.
class PanelPainter {
public:
    struct Options {
        bool active = false;
        int clockWidth = 0; // columns the clock takes from this top line (0: none)
    };

    PanelPainter(TPanel& panel, const ColumnLayout& layout, Options options);
    ~PanelPainter();

    PanelCanvas paint();
    // The status line text alone (inner width).
    Westring statusText();
    // The attribute of entry `index` (cursor or not).
    uint8_t entryAttribute(int index, bool underCursor);

    static EntryFormatOptions formatOptions();

private:
    void paintFrame(PanelCanvas& canvas);
    void paintTitle(PanelCanvas& canvas);
    void paintEntries(PanelCanvas& canvas);
    void paintTreeRows(PanelCanvas& canvas);
    void paintEntryRow(PanelCanvas& canvas, int row, int index, int firstColumn, int lastColumn);
    void paintCell(PanelCanvas& canvas, int x, int y, const Column& column, const entry& e,
                   uint8_t attribute);
    void paintLinkName(PanelCanvas& canvas, int x, int y, int width, const entry& e,
                       uint8_t attribute);
    Westring cellText(const Column& column, const entry& e);
    Westring fullRow(const entry& e);
    Westring taggedStatus();
    Westring linkTarget(const entry& e);
    uint8_t associatedColour(const entry& e, uint8_t base);
    int entryRows() const;

    struct ColourRule;
    TPanel& m_panel;
    const ColumnLayout& m_layout;
    Options m_options;
    EntryFormatOptions m_format;
    int m_width;
    int m_inner;
    int m_height; // list height H
    std::vector<ColourRule> m_fileRules;
    std::vector<ColourRule> m_directoryRules;
    bool m_rulesCompiled = false;
};
