#pragma once

#include "console/CellString.h"
#include "foundation/TextFileReader.h"
#include "foundation/Westring.h"
#include "viewer/LineHighlighter.h"
#include "viewer/ViewerLines.h"

#include <cstdint>
#include <memory>
#include <vector>

class CConsole;

// One file shown read-only on the whole console: a title row, the text rows
// and the key labels. Shows plain text cut at the right edge and scrolled
// sideways, wrapped text, or a hexadecimal dump, and keeps what the screen
// shows in step with the position, so that scrolling one row repaints one.
//
// A row is a position in the file: the line it belongs to and, in wrapped
// text, the column of that line it starts with; in hex the offset of its
// first byte. Application thread only.
class FileViewer : public TextFileReader {
public:
    struct Row {
        int64_t line = 0;
        int wrap = 0;
        bool operator==(const Row& other) const { return line == other.line && wrap == other.wrap; }
    };

    explicit FileViewer(CConsole& console);
    ~FileViewer() override;

    // Opens path for viewing: the encoding detected, NUL shown as space,
    // growth followed. Returns 0 or an errno value.
    int openForViewing(const Westring& path);
    const Westring& fileName() const { return m_fileName; }
    // 0 when path names something the viewer can show: EISDIR for a
    // directory, ESPIPE for a pipe or socket, or the error of stat.
    static int checkViewable(const Westring& path);
    // Records the top, the encoding and the code page for the next visit.
    void rememberPosition();
    int64_t size() const { return knownSize(); }
    // True when bytes lie beyond the size known so far (the file grew).
    bool grew();

    int textWidth() const;
    int textRows() const;
    bool hex() const { return m_hex; }
    bool wrapped() const;
    Row top() const { return m_top; }
    int horizontalOffset() const { return m_horizontalOffset; }
    bool endOnScreen() const { return m_endOnScreen; }
    // The line on the last text row; -1 when the end of the file is shown.
    int64_t lastRowLine() const { return m_endOnScreen ? -1 : m_lastRow.line; }
    int64_t searchPosition() const { return m_searchPosition; }
    void setSearchPosition(int64_t position) { m_searchPosition = position; }
    ViewerLines& lines() { return m_lines; }

    // Drawing.
    void drawAll();
    void drawText();
    void drawTitle();
    void drawLabels();
    void setTop(Row row);

    // Movement; each repaints what changed.
    void scrollDown();
    void scrollUp();
    void pageDown();
    void pageUp();
    void goHome();
    void goEnd();
    // Left (negative) or right: hex moves the top by one byte, unwrapped
    // text shifts the columns by the step.
    void shift(int step);
    void toggleHex();
    void toggleWrap();
    void setTabWidth(int width);
    // The encoding or code page changed: the text reads differently.
    void textChanged();
    // Puts the line holding offset on the fifth text row (fewer near the
    // start) and paints the characters up to end in the match colour.
    void showMatch(int64_t offset, int64_t end);

    // Syntax colouring: on when a colourer is given.
    void setColourer(std::unique_ptr<LineColourer> colourer);
    bool highlighting() const { return m_highlighter != nullptr; }

private:
    struct LineImage {
        int64_t offset = -1;
        int64_t next = 0;
        CellString cells;
    };

    const LineImage& image(int64_t offset);
    void render(LineImage& image, const std::vector<wchar_t>& text);
    void forgetImages();
    int columnAt(int64_t lineStart, int64_t offset);
    bool rowExists(const Row& row);
    Row rowAfter(const Row& row);
    bool rowBefore(Row& row);
    int lastWrapOf(int width) const;
    void buildRow(const Row& row, CellString& cells);
    void drawRow(int y, const Row& row);
    void noteBottomRow(const Row& bottom);
    void dropBottomRow();
    void moveUp(int rows);
    void paintMatch(int y, int x, int count);
    void buildHexCharacters();
    uint8_t textAttribute() const;

    CConsole& m_console;
    Westring m_fileName;
    ViewerLines m_lines;
    bool m_hex = false;
    Row m_top;
    int m_horizontalOffset = 0;
    int64_t m_end = 0;
    Row m_lastRow;
    bool m_endOnScreen = true;
    int m_emptyRows = 0;
    int64_t m_searchPosition = -1;
    std::unique_ptr<LineHighlighter> m_highlighter;
    LineImage m_images[2];
    int m_nextImage = 0;
    std::vector<wchar_t> m_text;
    std::vector<uint8_t> m_attributes;
    wchar_t m_hexCharacters[256];
    int m_hexCharactersFor = -1;
};
