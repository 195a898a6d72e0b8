/*
 * Shows a file as screen rows: text lines, optionally wrapped at the screen width, or hex rows of
 * HexRow::kBytes bytes. A Row is a line start plus the column where a wrapped row begins; rowAfter
 * and rowBefore step between rows. drawText paints from m_top down and notes the last row, the
 * empty rows and the end offset that scrolling and the title rely on. Text lines become cells
 * through a two-entry cache keyed by line offset, which is cleared before each full redraw so a
 * changed file shows its new text. The settings supply the wrap flag and the tab width.
 */
#include "viewer/FileViewer.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/ShortenPath.h"
#include "foundation/CodePage.h"
#include "foundation/FileNameCodec.h"
#include "shell/Settings.h"
#include "viewer/FileStatusStore.h"
#include "viewer/HexRow.h"
#include "viewer/KeyLabels.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr wchar_t kOverflowMark = 0x00BB; // »
// Rows between the top of the screen and a match shown by a search.
constexpr int kRowsAboveMatch = 4;

// Tab widths outside 1 to 8 in the settings are clamped.
int tabWidth() {
    return std::clamp(settings().TabWidth, 1, 8);
}

} // namespace

// m_lines finds line starts by reading through this viewer.
FileViewer::FileViewer(CConsole& console) : m_console(console), m_lines(*this) {}

FileViewer::~FileViewer() = default;

// The viewer reads at any offset: a directory has nothing to show, and
// opening a pipe would wait for a writer that may never come.
int FileViewer::checkViewable(const Westring& path) {
    struct stat status;
    // Returns stat's errno, EISDIR for a directory, ESPIPE for a pipe or socket, and 0 otherwise.
    if (stat(FileNameCodec::toBytes(path).c_str(), &status) != 0) return errno;
    if (S_ISDIR(status.st_mode)) return EISDIR;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) return ESPIPE;
    return 0;
}

int FileViewer::openForViewing(const Westring& path) {
    // The name is kept even when opening fails.
    m_fileName = path;
    if (const int error = checkViewable(path)) return error;
    const int error = open(path, 0, EncodingUndetermined);
    if (error) return error;
    setNulFlag(false);
    setGrowthAllowed(true);
    m_top.line = dataStart();
    return 0;
}

void FileViewer::rememberPosition() {
    HISTREC* record = FileStatusStore::global().obtain(m_fileName);
    record->viewerOffset = m_top.line;
    record->encoding = encoding();
    record->codePage = codePage();
}

bool FileViewer::grew() {
    // A byte readable at offset size() means the file now holds more than size() bytes.
    return byteAt(size()) >= 0;
}

int FileViewer::textWidth() const {
    return m_console.columns();
}

int FileViewer::textRows() const {
    // Two rows go to the title (row 0, hence y + 1 when drawing) and the key labels, and at least
    // one text row always remains.
    return std::max(1, m_console.rows() - 2);
}

bool FileViewer::wrapped() const {
    // Hex rows never wrap, whatever the setting.
    return !m_hex && settings().ViewerWrap;
}

uint8_t FileViewer::textAttribute() const {
    return colours[ccFileViewer];
}

// ---- Lines as cells -------------------------------------------------------

void FileViewer::forgetImages() {
    for (LineImage& image : m_images)
        image.offset = -1;
}

// The two slots are used in turn: a hit returns the cached cells, and a miss overwrites the slot
// filled longest ago, e.g. lines A, B, C leave B and C cached. A returned reference changes once
// its slot is reused.
const FileViewer::LineImage& FileViewer::image(int64_t offset) {
    for (const LineImage& image : m_images)
        if (image.offset == offset) return image;
    LineImage& image = m_images[m_nextImage];
    m_nextImage = (m_nextImage + 1) % 2;
    image.offset = offset;
    image.next = m_lines.read(offset, m_text);
    render(image, m_text);
    return image;
}

void FileViewer::render(LineImage& image, const std::vector<wchar_t>& text) {
    const int length = static_cast<int>(text.size());
    const uint8_t plain = textAttribute();
    // One attribute per character plus one, all plain until the highlighter colours them.
    m_attributes.assign(length + 1, plain);
    if (m_highlighter)
        m_highlighter->colour(m_lines, image.offset, image.next, text.data(), length,
                              m_attributes.data());
    CellString& cells = image.cells;
    cells.clear();
    cells.setDefaultAttribute(plain);
    const int tab = tabWidth();
    for (int i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        const uint8_t attribute = m_attributes[i];
        if (c == L'\t') {
            // A tab fills to the next multiple of the tab width, e.g. width 8 from column 3 gives
            // 5 spaces; at a multiple it adds a full tab.
            do
                cells.append(Cell{' ', attribute});
            while (cells.length() % tab != 0);
        } else {
            // Characters 7 and 8 show as spaces.
            cells.append(Cell{c == 7 || c == 8 ? uint32_t(' ') : uint32_t(c), attribute});
        }
    }
}

// The display column of offset within the line starting at lineStart.
int FileViewer::columnAt(int64_t lineStart, int64_t offset) {
    const int tab = tabWidth();
    setReadPosition(lineStart);
    int column = 0;
    while (readPosition() < offset) {
        const int c = getChar();
        if (c < 0 || c == '\n' || c == '\r') break;
        // E.g. with tab 4, column 5 becomes (5 / 4 + 1) * 4 = 8; reading stops at a line end or
        // the end of the file.
        column = c == '\t' ? (column / tab + 1) * tab : column + 1;
    }
    return column;
}

// ---- Rows -----------------------------------------------------------------

bool FileViewer::rowExists(const Row& row) {
    // In hex a row exists while its first byte is readable; a text line exists when reading it
    // moves past its start.
    if (m_hex) return byteAt(row.line) >= 0;
    return image(row.line).next > row.line;
}

int FileViewer::lastWrapOf(int width) const {
    const int w = textWidth();
    if (width <= 0) return 0;
    // The start column of the last wrapped row: width 80 and length 170 give 160, while length 160
    // gives 80, so no empty last row appears.
    const int rest = width % w;
    return width - (rest ? rest : w);
}

FileViewer::Row FileViewer::rowAfter(const Row& row) {
    // Hex rows advance by kBytes but never past size(), so the row after the last sits at size()
    // and doesn't exist.
    if (m_hex) return Row{std::min(row.line + HexRow::kBytes, std::max(size(), row.line)), 0};
    const LineImage& line = image(row.line);
    if (wrapped() && row.wrap + textWidth() < line.cells.length())
        return Row{row.line, row.wrap + textWidth()};
    return Row{line.next, 0};
}

bool FileViewer::rowBefore(Row& row) {
    if (m_hex) {
        if (row.line <= 0) return false;
        row.line = std::max<int64_t>(0, row.line - HexRow::kBytes);
        return true;
    }
    if (row.wrap > 0) {
        // Unwrapped rows have wrap 0, and stepping back within a wrapped line stops at column 0.
        row.wrap = wrapped() ? std::max(0, row.wrap - textWidth()) : 0;
        return true;
    }
    if (row.line <= dataStart()) return false;
    row.line = m_lines.previous(row.line);
    // Moving into the previous line lands on its last wrapped row.
    row.wrap = wrapped() ? lastWrapOf(image(row.line).cells.length()) : 0;
    return true;
}

void FileViewer::buildRow(const Row& row, CellString& cells) {
    const int width = textWidth();
    const uint8_t plain = textAttribute();
    if (m_hex) {
        buildHexCharacters();
        HexRow::build(*this, row.line, m_hexCharacters, plain, cells);
        cells.truncate(width);
    } else {
        const CellString& line = image(row.line).cells;
        const int first = wrapped() ? row.wrap : m_horizontalOffset;
        cells = CellString(line, first, width);
        if (!wrapped() && line.length() > first + width) {
            // The overflow mark keeps the plain background and takes the tagged colour's
            // foreground.
            const uint8_t mark = static_cast<uint8_t>((plain & 0xF0) | (colours[ccTagged] & 0x0F));
            cells[width - 1] = Cell{kOverflowMark, mark};
        }
    }
    cells.setDefaultAttribute(plain);
    cells.padTo(width);
}

void FileViewer::drawRow(int y, const Row& row) {
    CellString cells;
    // A missing row is drawn as blank cells in the text colour, one screen row below the title.
    if (rowExists(row)) buildRow(row, cells);
    cells.setDefaultAttribute(textAttribute());
    cells.padTo(textWidth());
    cells.append(Cell{0, 0});
    m_console.writeCells(0, y + 1, cells.cells());
}

// ---- Drawing --------------------------------------------------------------

// Draws every text row and notes what the screen shows: the last row,
// whether the end of the file is on it, and how many rows stay empty.
void FileViewer::drawText() {
    // Images are dropped first, so every row is read from the file again.
    forgetImages();
    m_console.beginUpdate();
    Row row = m_top;
    m_emptyRows = 0;
    for (int y = 0; y < textRows(); ++y) {
        const bool exists = rowExists(row);
        drawRow(y, row);
        if (!exists) {
            ++m_emptyRows;
            continue;
        }
        m_lastRow = row;
        row = rowAfter(row);
    }
    m_console.endUpdate();
    // m_end is the offset after the last shown row, or size() when the end is visible, and it
    // drives the title's percentage.
    m_endOnScreen = m_emptyRows > 0 || !rowExists(row);
    m_end = m_endOnScreen ? size() : row.line;
}

// After the rows moved up by one and `bottom` was drawn on the last row.
void FileViewer::noteBottomRow(const Row& bottom) {
    m_lastRow = bottom;
    const Row after = rowAfter(bottom);
    m_endOnScreen = !rowExists(after);
    m_end = m_endOnScreen ? size() : after.line;
}

// After the rows moved down by one: the last row went off the screen.
void FileViewer::dropBottomRow() {
    // While empty rows fill the bottom, moving the text down only drops one of them, and the last
    // text row stays.
    if (m_emptyRows > 0) {
        --m_emptyRows;
        return;
    }
    rowBefore(m_lastRow);
    m_endOnScreen = false;
    // The new end is the row after the new last row.
    m_end = rowAfter(m_lastRow).line;
}

void FileViewer::drawTitle() {
    const int width = m_console.columns();
    Westring name = m_fileName;
    // For width W, the name takes up to W - 20 columns, the encoding starts at column W - 15 and
    // the percentage at W - 7.
    shortenPath(name, std::max(1, width - 20));
    Westring title = Westring(L"View: ") + name;
    while (title.length() < width - 15)
        title += L' ';
    title += encodingName();
    while (title.length() < width - 7)
        title += L' ';
    int whole = 100, hundredths = 0;
    if (size() >= 1 && !m_endOnScreen) {
        // E.g. m_end 1234 of size 5000: 123400 / 5000 = 24 and 12340000 / 5000 % 100 = 68, shown
        // as 24.68%; an empty file or a visible end shows 100.00%.
        whole = static_cast<int>(m_end * 100 / size());
        hundredths = static_cast<int>(m_end * 10000 / size() % 100);
    }
    char percent[16];
    std::snprintf(percent, sizeof percent, "%3d.%02d%%", whole, hundredths);
    title += Westring::fromLatin1(percent);
    while (title.length() < width)
        title += L' ';
    title.truncate(width);
    m_console.writeText(0, 0, title, colours[ccMenu]);
}

void FileViewer::drawLabels() {
    static const char* const labels[KeyLabels::kKeys] = {
        "1Help", "2Wrap", "3", "4Hex", "5", "6", "7Search", "8Home", "9End", "10Quit"};
    const char* shown[KeyLabels::kKeys];
    // The labels are copied so that key 2 can read UnWrap without changing the table.
    std::copy(std::begin(labels), std::end(labels), shown);
    if (settings().ViewerWrap) shown[1] = "2UnWrap";
    KeyLabels::draw(m_console, shown);
}

void FileViewer::drawAll() {
    m_console.beginUpdate();
    drawText();
    drawTitle();
    drawLabels();
    m_console.endUpdate();
}

void FileViewer::setTop(Row row) {
    m_top = row;
}

// ---- Movement -------------------------------------------------------------

void FileViewer::scrollDown() {
    if (m_endOnScreen) {
        // At the end, only a text view of a file that has grown moves on.
        if (m_hex || !grew()) return;
        // Rows below the old end are empty: draw them all.
        forgetImages();
        if (rowExists(m_top)) m_top = rowAfter(m_top);
        drawText();
        return;
    }
    m_top = rowAfter(m_top);
    // Taken from m_lastRow before noteBottomRow replaces it.
    const Row bottom = rowAfter(m_lastRow);
    // One batch: the uncovered row is painted once, with its new text.
    m_console.beginUpdate();
    // The text area moves up one row, and the freed bottom row gets the new row.
    m_console.scrollUp(0, 1, textWidth(), textRows(), 1, textAttribute());
    drawRow(textRows() - 1, bottom);
    m_console.endUpdate();
    noteBottomRow(bottom);
}

void FileViewer::scrollUp() {
    Row row = m_top;
    if (!rowBefore(row)) return;
    // Near the hex start rowBefore clamps to 0, a step shorter than one row, so the whole text is
    // redrawn instead of shifted.
    if (m_hex && m_top.line < HexRow::kBytes) {
        m_top = row;
        drawText();
        return;
    }
    m_top = row;
    m_console.beginUpdate();
    m_console.scrollDown(0, 1, textWidth(), textRows(), 1, textAttribute());
    drawRow(0, m_top);
    m_console.endUpdate();
    dropBottomRow();
}

void FileViewer::pageDown() {
    if (m_endOnScreen) {
        if (grew()) drawText();
        return;
    }
    // The last shown row becomes the top, so one row stays in view.
    m_top = m_lastRow;
    drawText();
}

void FileViewer::moveUp(int rows) {
    while (rows-- > 0 && rowBefore(m_top))
        continue;
}

void FileViewer::pageUp() {
    const int64_t start = m_hex ? 0 : dataStart();
    if (m_top.line <= start && m_top.wrap == 0) return;
    // Stepping back textRows() - 1 rows keeps the old top row on screen as the bottom row.
    moveUp(textRows() - 1);
    drawText();
}

void FileViewer::goHome() {
    m_top = Row{m_hex ? 0 : dataStart(), 0};
    m_horizontalOffset = 0;
    m_searchPosition = -1;
    drawText();
}

void FileViewer::goEnd() {
    // Nothing changes when the end is already on the last row and the file hasn't grown.
    if (!grew() && m_endOnScreen && m_emptyRows == 0) return;
    forgetImages();
    // Starting from the nonexistent row at size() and moving up textRows rows fills the screen
    // with the last rows.
    m_top = Row{size(), 0};
    if (m_hex) {
        // The last row ends with the last byte.
        m_top.line = std::max<int64_t>(0, size() - int64_t(HexRow::kBytes) * textRows());
    } else {
        moveUp(textRows());
    }
    drawText();
}

void FileViewer::shift(int step) {
    if (m_hex) {
        // In hex, sideways keys move the top by one byte whatever step is, shifting the phase of
        // every row.
        const int64_t line = m_top.line + (step < 0 ? -1 : 1);
        if (line < 0 || line > size()) return;
        m_top.line = line;
    } else if (!wrapped()) {
        // Wrapped text has nothing to scroll sideways.
        m_horizontalOffset = std::max(0, m_horizontalOffset + step);
    } else {
        return;
    }
    drawText();
}

void FileViewer::toggleHex() {
    m_hex = !m_hex;
    if (!m_hex) {
        const int b = byteAt(m_top.line);
        // On leaving hex, the top moves back to its line's start unless it sits on a CR or LF
        // byte.
        if (b != '\r' && b != '\n') m_top.line = m_lines.startOf(std::max(m_top.line, dataStart()));
    } else {
        settings().ViewerWrap = true;
    }
    m_top.wrap = 0;
    drawAll();
}

void FileViewer::toggleWrap() {
    if (m_hex) return;
    settings().ViewerWrap = !settings().ViewerWrap;
    m_horizontalOffset = 0;
    // The top returns to its line start, and the sideways offset is cleared.
    m_top = Row{m_lines.startOf(m_top.line), 0};
    drawAll();
}

void FileViewer::setTabWidth(int width) {
    settings().TabWidth = width;
    // Saved colouring is dropped before the redraw.
    if (m_highlighter) m_highlighter->reset();
    drawText();
}

void FileViewer::textChanged() {
    if (m_highlighter) m_highlighter->reset();
    // -1 marks the hex character table for rebuilding.
    m_hexCharactersFor = -1;
    // The top is realigned to a line start at or after the data start.
    if (!m_hex) m_top = Row{m_lines.startOf(std::max(m_top.line, dataStart())), 0};
    drawAll();
}

void FileViewer::setColourer(std::unique_ptr<LineColourer> colourer) {
    if (colourer)
        m_highlighter = std::make_unique<LineHighlighter>(std::move(colourer), dataStart());
    else
        m_highlighter.reset();
    forgetImages();
}

// ---- Matches --------------------------------------------------------------

void FileViewer::paintMatch(int y, int x, int count) {
    const int width = textWidth();
    // On a wrapped screen a match continues on the next row, e.g. width 80, x 78 and count 5 paint
    // 2 cells and then 3; unwrapped painting stops at the right edge, and painting also stops
    // after the last text row.
    while (count > 0 && y < textRows()) {
        if (x >= width) {
            if (!wrapped()) return;
            x -= width;
            ++y;
            continue;
        }
        const int n = std::min(count, width - x);
        m_console.setAttributes(x, y + 1, n, colours[ccHighlight]);
        count -= n;
        x += n;
    }
}

void FileViewer::showMatch(int64_t offset, int64_t end) {
    int x = 0, count = 0;
    Row match;
    if (m_hex) {
        const int64_t phase = m_top.line % HexRow::kBytes;
        // Rows keep the top's phase: were rows 16 bytes with the top at 3, offset 40 falls in the
        // row at 35; offsets below the phase fall in row 0.
        match.line = offset >= phase ? offset - (offset - phase) % HexRow::kBytes : 0;
        // The match is marked in the character columns.
        x = HexRow::kCharacterColumn + static_cast<int>(offset - match.line);
        count = static_cast<int>(std::max<int64_t>(1, end - offset));
    } else {
        match.line = m_lines.startOf(offset);
        const int first = columnAt(match.line, offset);
        const int last = std::max(first + 1, columnAt(match.line, end));
        const int width = textWidth();
        if (wrapped()) {
            // When wrapped, the top is the row holding the first column, e.g. column 170 at width
            // 80 gives wrap 160.
            match.wrap = first / width * width;
        } else {
            // When unwrapped, the view moves right in steps of 4 until the match end fits (width
            // 80 and end 110 give 32), and moves left to a multiple of 4 when the start is hidden.
            while (last > m_horizontalOffset + width)
                m_horizontalOffset += 4;
            if (first < m_horizontalOffset) m_horizontalOffset = first / 4 * 4;
        }
        x = first - (wrapped() ? match.wrap : m_horizontalOffset);
        count = last - first;
    }
    m_top = match;
    // On a screen of fewer rows the match still stays on it.
    const int wanted = std::min(kRowsAboveMatch, textRows() - 1);
    int above = 0;
    // above counts the rows actually stepped back, which is the match's screen row; it is fewer
    // near the file start.
    while (above < wanted && rowBefore(m_top))
        ++above;
    drawText();
    paintMatch(above, x, count);
}

void FileViewer::buildHexCharacters() {
    // The table is rebuilt only when the code page changes.
    if (m_hexCharactersFor == codePage()) return;
    m_hexCharactersFor = codePage();
    char bytes[255];
    for (int b = 1; b < 256; ++b)
        bytes[b - 1] = static_cast<char>(b);
    Westring wide;
    // When bytes 1 to 255 don't decode, each byte shows as the character of its own value; byte 0
    // always shows as a dot.
    const bool known = CodePage::toWide(codePage(), bytes, 255, wide) || wide.length() == 255;
    m_hexCharacters[0] = L'.';
    for (int b = 1; b < 256; ++b)
        m_hexCharacters[b] = known ? wide[b - 1] : static_cast<wchar_t>(b);
}
