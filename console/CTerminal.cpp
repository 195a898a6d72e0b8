#include "console/CTerminal.h"

#include "console/CConsole.h"
#include "console/CScrollBackBuffer.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "console/Win.h"
#include "foundation/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

constexpr char kEsc = 27;

int64_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// ANSI colour numbers 0-7 as console colour indices.
constexpr uint8_t kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

uint8_t withForeground(uint8_t attribute, int colour) {
    return static_cast<uint8_t>((attribute & 0xF0) | (colour & 0x0F));
}
uint8_t withBackground(uint8_t attribute, int colour) {
    return static_cast<uint8_t>((attribute & 0x0F) | ((colour & 0x0F) << 4));
}
uint8_t swapNibbles(uint8_t attribute) {
    return static_cast<uint8_t>((attribute >> 4) | (attribute << 4));
}

// Bytes of a UTF-8 sequence from its lead byte; 0 for a byte that cannot
// start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

void writeAll(int fd, const char* bytes, int length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, static_cast<size_t>(length));
        if (written < 0 && errno == EINTR) continue;
        // Write errors are ignored: the child may be gone, or (a descriptor
        // without blocking, EAGAIN) reads no input while its buffer is full.
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<int>(written);
    }
}

} // namespace

CTerminal::CTerminal(CConsole& console, int fd, bool saveScrolledLines)
    : m_console(console), m_fd(fd), m_saveScrolledLines(saveScrolledLines),
      m_attribute(colours[ccCommandLine]), m_defaultAttribute(colours[ccCommandLine]),
      m_cursorVisible(console.cursorSize()) {
    syncFromConsole();
    m_scrollTop = 0;
    m_scrollBottom = m_rows - 1;
}

CTerminal::~CTerminal() {
    writeBack();
    m_alternateScreen.reset();
}

// --- Screen copy and write-back ------------------------------------------------------------

void CTerminal::syncFromConsole() {
    const int columns = m_console.columns(), rows = m_console.rows();
    const bool resized = columns != m_columns || rows != m_rows;
    m_columns = columns;
    m_rows = rows;
    if (resized) {
        m_scrollTop = 0;
        m_scrollBottom = rows - 1;
    }
    m_column = std::clamp(m_console.cursorColumn(), 0, columns);
    m_row = std::clamp(m_console.cursorRow(), 0, rows - 1);
    m_cursorVisible = m_console.cursorSize();
    loadScreen();
}

void CTerminal::loadScreen() {
    m_screen.assign(static_cast<size_t>(m_rows), std::vector<Cell>());
    std::unique_ptr<Cell[]> cells = m_console.saveArea(0, 0, m_columns, m_rows);
    for (int r = 0; r < m_rows; ++r) {
        const Cell* source = cells.get() + static_cast<size_t>(r) * m_columns;
        m_screen[static_cast<size_t>(r)].assign(source, source + m_columns);
    }
    m_dirtyTop = m_dirtyBottom = -1;
    m_inSync = true;
}

void CTerminal::markRows(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, m_rows - 1);
    if (first > last) return;
    m_dirtyTop = m_dirtyTop < 0 ? first : std::min(m_dirtyTop, first);
    m_dirtyBottom = std::max(m_dirtyBottom, last);
}

void CTerminal::writeBack() {
    m_console.beginUpdate();
    if (m_dirtyTop >= 0) {
        const int count = m_dirtyBottom - m_dirtyTop + 1;
        std::unique_ptr<Cell[]> cells(new Cell[static_cast<size_t>(count) * m_columns]);
        for (int r = 0; r < count; ++r)
            std::copy(m_screen[static_cast<size_t>(m_dirtyTop + r)].begin(),
                      m_screen[static_cast<size_t>(m_dirtyTop + r)].end(),
                      cells.get() + static_cast<size_t>(r) * m_columns);
        m_console.restoreArea(0, m_dirtyTop, m_columns, count, cells.get());
        m_dirtyTop = m_dirtyBottom = -1;
    }
    m_console.setCursor(m_column, m_row);
    m_console.setCursorSize(m_cursorVisible);
    m_console.endUpdate();
    m_lastWriteBackMs = nowMs();
    m_inSync = true;
}

void CTerminal::flush() {
    if (!m_inSync) writeBack();
}

void CTerminal::endChunk() {
    if (m_refreshMs <= 0 || nowMs() - m_lastWriteBackMs >= m_refreshMs) writeBack();
}

// --- Scanning --------------------------------------------------------------------------------

void CTerminal::processOutput(const char* text) {
    processOutput(text, static_cast<int>(std::strlen(text)));
}

void CTerminal::processOutput(const char* text, int length) {
    const void* zero = std::memchr(text, 0, static_cast<size_t>(length));
    if (zero) length = static_cast<int>(static_cast<const char*>(zero) - text);
    // After a write-back the console is the truth again (the window may have
    // been resized, the cursor moved).
    if (m_inSync) syncFromConsole();
    m_inSync = false;
    if (m_pending.empty()) {
        scan(text, length);
    } else {
        Estring chunk = m_pending;
        chunk.append(text, length);
        m_pending.clear();
        scan(chunk.c_str(), chunk.length());
    }
    if (m_pending.length() > kMaxPending) m_pending.clear();
    endChunk();
}

void CTerminal::scan(const char* text, int length) {
    int runStart = 0;
    int i = 0;
    while (i < length) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte >= 32 && byte != 0x7F) { // DEL is a control byte, not text
            ++i;
            continue;
        }
        flushRun(text + runStart, i - runStart);
        switch (byte) {
        case 7:
            m_console.beep();
            break;
        case 8:
            m_column = std::max(m_column - 1, 0);
            break;
        case 9:
            m_column = (m_column | 7) + 1;
            if (m_column >= m_columns) lineFeed();
            break;
        case 10:
            lineFeed();
            break;
        case 13:
            m_column = 0;
            break;
        case kEsc: {
            const int used = escape(text + i, length - i);
            if (used == 0) {
                m_pending = Estring(text + i, length - i);
                return;
            }
            i += used;
            runStart = i;
            continue;
        }
        default:
            break;
        }
        ++i;
        runStart = i;
    }
    const int tail = incompleteUtf8Tail(text + runStart, length - runStart);
    flushRun(text + runStart, length - runStart - tail);
    if (tail > 0) m_pending = Estring(text + length - tail, tail);
}

int CTerminal::incompleteUtf8Tail(const char* text, int length) {
    for (int back = 1; back <= 3 && back <= length; ++back) {
        const unsigned char byte = static_cast<unsigned char>(text[length - back]);
        if (isContinuation(byte)) continue;
        const int needed = sequenceLength(byte);
        return needed > back ? back : 0;
    }
    return 0;
}

void CTerminal::flushRun(const char* text, int length) {
    if (length <= 0) return;
    m_run.clear();
    for (int i = 0; i < length;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int needed = sequenceLength(lead);
        if (needed == 1) {
            m_run.push_back(lead);
            ++i;
            continue;
        }
        bool valid = needed > 1 && i + needed <= length;
        for (int k = 1; valid && k < needed; ++k)
            valid = isContinuation(static_cast<unsigned char>(text[i + k]));
        if (!valid) { // not UTF-8: the byte as Latin-1
            m_run.push_back(lead);
            ++i;
            continue;
        }
        uint32_t ch = lead & (0x7F >> needed);
        for (int k = 1; k < needed; ++k)
            ch = (ch << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        m_run.push_back(ch);
        i += needed;
    }
    if (m_insertMode && m_column < m_columns) {
        const int shift = static_cast<int>(m_run.size());
        if (m_column + shift < m_columns) {
            Cell* line = rowCells(m_row);
            std::copy_backward(line + m_column, line + m_columns - shift, line + m_columns);
            markRows(m_row, m_row);
        }
    }
    for (uint32_t ch : m_run)
        putChar(ch);
}

void CTerminal::putChar(uint32_t ch) {
    if (m_column >= m_columns) {
        m_column = 0;
        lineFeed();
    }
    rowCells(m_row)[m_column] = Cell{ch, m_attribute};
    markRows(m_row, m_row);
    ++m_column;
    m_lastCharacter = ch;
}

int CTerminal::escape(const char* text, int length) {
    if (length < 2) return 0;
    switch (text[1]) {
    case '7':
        m_savedColumn = m_column;
        m_savedRow = m_row;
        return 2;
    case '8':
        m_column = std::min(m_savedColumn, m_columns);
        m_row = std::min(m_savedRow, m_rows - 1);
        return 2;
    case '=':
    case '>':
        return 2;
    case '(':
    case ')':
    case '*':
    case '+':
        return length < 3 ? 0 : 3;
    case 'M':
        reverseLineFeed();
        return 2;
    case '[':
        return controlSequence(text, length);
    case ']':
        return operatingSystemCommand(text, length);
    default:
        return 1; // only the ESC is dropped
    }
}

int CTerminal::operatingSystemCommand(const char* text, int length) {
    // The text is UTF-8 (a window title naming a directory): a 0x9C that
    // continues a character ("\xd7\x9c") is part of the text, not the
    // string terminator.
    int continuations = 0;
    for (int i = 2; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (continuations > 0 && isContinuation(byte)) {
            --continuations;
            continue;
        }
        continuations = std::max(sequenceLength(byte) - 1, 0);
        if (byte == 7 || byte == 0x9C) return i + 1;
        // ESC \ is the string terminator most programs send.
        if (byte == kEsc) {
            if (i + 1 >= length) return 0;
            if (text[i + 1] == '\\') return i + 2;
        }
    }
    return 0;
}

int CTerminal::controlSequence(const char* text, int length) {
    Parameters p;
    int i = 2;
    if (i < length && text[i] >= '<' && text[i] <= '?') {
        p.privateMode = text[i] == '?';
        p.otherPrefix = !p.privateMode;
        ++i;
    }
    bool foreign = false;
    bool inParameter = false;
    int value = 0;
    for (; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte >= '0' && byte <= '9') {
            value = std::min(value * 10 + (byte - '0'), 100000);
            inParameter = true;
        } else if (byte == ';') {
            if (p.count < 12) p.values[p.count] = value;
            ++p.count;
            value = 0;
            inParameter = true;
        } else if (byte >= 0x20 && byte <= 0x2F) {
            foreign = true; // an intermediate, e.g. CSI 2 SP q: not one of ours
        } else if (byte >= 0x3A && byte <= 0x3F) {
            // Parameter bytes we do not read (":" sub-parameters as in
            // "CSI 38:5:1 m"): the sequence runs on to its final byte and
            // is skipped.
            foreign = true;
        } else {
            if (inParameter) {
                if (p.count < 12) p.values[p.count] = value;
                ++p.count;
            }
            p.count = std::min(p.count, 12);
            // Sequences with another prefix ("CSI > 4 ; 1 m" and the like)
            // or intermediates are other terminals' extensions: skipped.
            if (!foreign && !p.otherPrefix) execute(static_cast<char>(byte), p);
            return i + 1;
        }
    }
    return 0;
}

// --- Cursor and lines ------------------------------------------------------------------------

// A cursor below the scrolling region (a status line) moves down to the
// last row and never scrolls the region, as in xterm; output there must not
// scroll the text above it.
void CTerminal::lineFeed() {
    m_column = 0;
    if (m_row == m_scrollBottom)
        scrollUp(m_scrollTop, m_scrollBottom, 1, true);
    else if (m_row < m_rows - 1)
        ++m_row;
}

// ESC M is the reverse index: the region scrolls down only when the cursor
// is on its top row; elsewhere the cursor moves up (programs send it on any
// row and expect the xterm behaviour).
void CTerminal::reverseLineFeed() {
    if (m_row == m_scrollTop)
        scrollDown(m_scrollTop, m_scrollBottom, 1);
    else if (m_row > 0)
        --m_row;
}

// Scrolls rows top..bottom up. With keep, rows leaving the top of the screen
// (a region starting at row 0) go to the scroll-back buffer first, unless the
// alternate screen shows.
void CTerminal::scrollUp(int top, int bottom, int lines, bool keep) {
    if (top > bottom || lines <= 0) return;
    lines = std::min(lines, bottom - top + 1);
    if (keep && top == 0 && m_saveScrolledLines && !m_alternateScreen) {
        for (int r = 0; r < lines; ++r)
            scrollBackBuffer().saveCells(rowCells(r), m_columns);
    }
    auto first = m_screen.begin() + top;
    std::rotate(first, first + lines, m_screen.begin() + bottom + 1);
    for (int r = bottom - lines + 1; r <= bottom; ++r)
        std::fill(m_screen[static_cast<size_t>(r)].begin(), m_screen[static_cast<size_t>(r)].end(),
                  blank());
    markRows(top, bottom);
}

void CTerminal::scrollDown(int top, int bottom, int lines) {
    if (top > bottom || lines <= 0) return;
    lines = std::min(lines, bottom - top + 1);
    auto first = m_screen.begin() + top;
    auto last = m_screen.begin() + bottom + 1;
    std::rotate(first, last - lines, last);
    for (int r = top; r < top + lines; ++r)
        std::fill(m_screen[static_cast<size_t>(r)].begin(), m_screen[static_cast<size_t>(r)].end(),
                  blank());
    markRows(top, bottom);
}

// Cells from..to-1 of a row become blanks.
void CTerminal::eraseCells(int row, int from, int to) {
    from = std::clamp(from, 0, m_columns);
    to = std::clamp(to, 0, m_columns);
    if (from >= to) return;
    std::fill(rowCells(row) + from, rowCells(row) + to, blank());
    markRows(row, row);
}

void CTerminal::eraseRows(int first, int last) {
    for (int r = std::max(first, 0); r <= std::min(last, m_rows - 1); ++r)
        eraseCells(r, 0, m_columns);
}

// --- Control sequences -----------------------------------------------------------------------

void CTerminal::execute(char final, const Parameters& p) {
    if (p.privateMode) {
        if (final == 'h' || final == 'l') setPrivateModes(p, final == 'h');
        return;
    }
    const int n = p.atLeastOne(0);
    switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'G':
    case 'H':
    case 'd':
        cursorMove(final, p);
        break;
    case 'J':
        eraseDisplay(p.at(0));
        break;
    case 'K':
        eraseLine(p.at(0));
        break;
    case '@':
        insertCharacters(n);
        break;
    case 'P':
        deleteCharacters(n);
        break;
    case 'X':
        if (p.count == 0 || p.at(0) >= 1) eraseCells(m_row, m_column, m_column + n);
        break;
    case 'b':
        for (int k = 0; k < std::min(n, m_columns * m_rows); ++k)
            putChar(m_lastCharacter);
        break;
    case 'L':
        insertLines(n);
        break;
    case 'M':
        deleteLines(n);
        break;
    case 'S':
        if (p.at(0) > 0) scrollUp(m_scrollTop, m_scrollBottom, p.at(0), true);
        break;
    case 'T':
        scrollDown(m_scrollTop, m_scrollBottom, n);
        break;
    case 'r':
        setScrollRegion(p);
        break;
    case 'h':
    case 'l':
        setModes(p, final == 'h');
        break;
    case 'm':
        selectGraphicRendition(p);
        break;
    default:
        break;
    }
}

void CTerminal::cursorMove(char final, const Parameters& p) {
    const int n = p.atLeastOne(0);
    switch (final) {
    case 'A':
        m_row = std::max(m_row - n, 0);
        break;
    case 'B':
        m_row = std::min(m_row + n, m_rows - 1);
        break;
    case 'C':
        m_column = std::min(m_column + n, m_columns - 1);
        break;
    case 'D':
        m_column = std::max(std::min(m_column, m_columns) - n, 0);
        break;
    case 'G':
        m_column = std::min(n, m_columns) - 1;
        break;
    case 'd':
        m_row = std::min(n, m_rows) - 1;
        break;
    case 'H':
        m_row = std::min(n, m_rows) - 1;
        m_column = p.count < 2 ? 0 : std::min(p.atLeastOne(1), m_columns) - 1;
        break;
    default:
        break;
    }
}

void CTerminal::eraseDisplay(int mode) {
    switch (mode) {
    case 0:
        eraseCells(m_row, m_column, m_columns);
        eraseRows(m_row + 1, m_rows - 1);
        break;
    case 1:
        eraseCells(m_row, 0, m_column);
        eraseRows(0, m_row - 1);
        break;
    case 2:
        eraseRows(0, m_rows - 1);
        break;
    default:
        break;
    }
}

void CTerminal::eraseLine(int mode) {
    switch (mode) {
    case 0:
        eraseCells(m_row, m_column, m_columns);
        break;
    case 1:
        eraseCells(m_row, 0, m_column);
        break;
    case 2:
        eraseCells(m_row, 0, m_columns);
        break;
    default:
        break;
    }
}

void CTerminal::insertCharacters(int count) {
    if (m_column >= m_columns) return;
    count = std::min(count, m_columns - m_column);
    Cell* line = rowCells(m_row);
    std::copy_backward(line + m_column, line + m_columns - count, line + m_columns);
    std::fill(line + m_column, line + m_column + count, blank());
    markRows(m_row, m_row);
}

void CTerminal::deleteCharacters(int count) {
    if (m_column >= m_columns) return;
    count = std::min(count, m_columns - m_column);
    Cell* line = rowCells(m_row);
    std::copy(line + m_column + count, line + m_columns, line + m_column);
    std::fill(line + m_columns - count, line + m_columns, blank());
    markRows(m_row, m_row);
}

void CTerminal::insertLines(int count) {
    const int bottom = m_row > m_scrollBottom ? m_rows - 1 : m_scrollBottom;
    scrollDown(m_row, bottom, count);
}

void CTerminal::deleteLines(int count) {
    const int bottom = m_row > m_scrollBottom ? m_rows - 1 : m_scrollBottom;
    scrollUp(m_row, bottom, count, false);
}

// Without exactly two parameters (the plain "CSI r" that full-screen
// programs send on exit) the region becomes the whole screen again; a
// bound outside the screen takes the screen's edge.
void CTerminal::setScrollRegion(const Parameters& p) {
    int top = 0, bottom = m_rows - 1;
    if (p.count == 2) {
        if (p.at(0) >= 1 && p.at(0) <= m_rows) top = p.at(0) - 1;
        if (p.at(1) >= 1 && p.at(1) <= m_rows) bottom = p.at(1) - 1;
    }
    // A region of less than two rows cannot scroll: ignored.
    if (top >= bottom) return;
    m_scrollTop = top;
    m_scrollBottom = bottom;
}

void CTerminal::setModes(const Parameters& p, bool on) {
    for (int k = 0; k < p.count; ++k) {
        if (p.values[k] == 4) m_insertMode = on;
    }
}

void CTerminal::setPrivateModes(const Parameters& p, bool on) {
    for (int k = 0; k < p.count; ++k) {
        switch (p.values[k]) {
        case 1:
            m_applicationCursorKeys = on;
            break;
        case 25:
            m_cursorVisible = on ? CConsole::kNormalCursor : 0;
            break;
        case 47:
        case 1047:
            on ? enterAlternateScreen() : leaveAlternateScreen();
            break;
        case 1048:
        case 1049:
            if (on) {
                m_savedColumn = m_column;
                m_savedRow = m_row;
                if (p.values[k] == 1049) enterAlternateScreen();
            } else {
                if (p.values[k] == 1049) leaveAlternateScreen();
                m_column = std::min(m_savedColumn, m_columns);
                m_row = std::min(m_savedRow, m_rows - 1);
            }
            break;
        default:
            break;
        }
    }
}

void CTerminal::selectGraphicRendition(const Parameters& p) {
    const int count = std::max(p.count, 1);
    for (int k = 0; k < count; ++k) {
        const int code = p.at(k);
        if (code == 38 || code == 48) {
            // 256-colour and RGB colours ("38;5;n", "48;2;r;g;b") have no
            // place in 16 colours: their numbers are skipped, not read as
            // codes of their own (a 1 there is no "bright").
            k += p.at(k + 1) == 5 ? 2 : p.at(k + 1) == 2 ? 4 : 0;
        } else if (code == 0) {
            m_attribute = m_defaultAttribute;
            m_reverse = false;
        } else if (code == 1) {
            m_attribute |= 0x08;
        } else if (code == 4) {
            m_attribute |= 0x80;
        } else if (code == 24) {
            m_attribute &= 0x7F;
        } else if (code == 7) {
            if (!m_reverse) m_attribute = swapNibbles(m_attribute);
            m_reverse = true;
        } else if (code == 27) {
            if (m_reverse) m_attribute = swapNibbles(m_attribute);
            m_reverse = false;
        } else if (code >= 30 && code <= 37) {
            m_attribute = withForeground(m_attribute, kAnsiColour[code - 30]);
        } else if (code == 39 || code == 99) {
            m_attribute = withForeground(m_attribute, foregroundOf(m_defaultAttribute));
        } else if (code >= 40 && code <= 47) {
            m_attribute = withBackground(m_attribute, kAnsiColour[code - 40]);
        } else if (code == 49 || code == 109) {
            m_attribute = withBackground(m_attribute, backgroundOf(m_defaultAttribute));
        } else if (code >= 90 && code <= 97) {
            m_attribute = withForeground(m_attribute, kAnsiColour[code - 90] + 8);
        } else if (code >= 100 && code <= 107) {
            m_attribute = withBackground(m_attribute, kAnsiColour[code - 100] + 8);
        }
    }
}

// The alternate screen is a full-screen Win: it saves the console under it
// and puts it back when deleted. The copy is written back first so that the
// Win saves the screen as the command left it.
void CTerminal::enterAlternateScreen() {
    if (m_alternateScreen) return;
    writeBack();
    m_alternateScreen = std::make_unique<Win>(0, 0, m_columns - 1, m_rows - 1, m_attribute);
    loadScreen();
    m_column = 0;
    m_row = 0;
    m_inSync = false;
}

void CTerminal::leaveAlternateScreen() {
    if (!m_alternateScreen) return;
    m_dirtyTop = m_dirtyBottom = -1; // the alternate screen's cells are discarded
    m_alternateScreen.reset();
    loadScreen();
    m_inSync = false;
}

// --- Keys ------------------------------------------------------------------------------------

Estring CTerminal::keyBytes(uint32_t code, bool applicationCursorKeys) {
    if (code == 0) return Estring();
    if (code < 128) {
        const char byte = static_cast<char>(code);
        return Estring(&byte, 1);
    }
    if (code < 0x10000 && isCharacterCode(code)) {
        // The terminal is a UTF-8 terminal: typed text goes out as UTF-8.
        char bytes[4];
        const int length = Utf8::encodeChar(static_cast<wchar_t>(code), bytes);
        return Estring(bytes, length);
    }
    const char* cursor = applicationCursorKeys ? "\033O" : "\033[";
    switch (code) {
    case kbUp:
        return Estring(cursor) + "A";
    case kbDown:
        return Estring(cursor) + "B";
    case kbRight:
        return Estring(cursor) + "C";
    case kbLeft:
        return Estring(cursor) + "D";
    case kbHome:
        return Estring(cursor) + "H";
    case kbEnd:
        return Estring(cursor) + "F";
    case kbIns:
        return "\033[2~";
    case kbDel:
        return "\033[3~";
    case kbPgUp:
        return "\033[5~";
    case kbPgDn:
        return "\033[6~";
    case kbCtrlPgUp:
        return "\033[5;5~";
    case kbCtrlPgDn:
        return "\033[6;5~";
    case kbBackspace:
        return "\b";
    default:
        break;
    }
    static const char* const functionKeys[12] = {"\033OP",   "\033OQ",   "\033OR",   "\033OS",
                                                 "\033[15~", "\033[17~", "\033[18~", "\033[19~",
                                                 "\033[20~", "\033[21~", "\033[23~", "\033[24~"};
    for (int n = 1; n <= 12; ++n) {
        if (code == kbFn(n)) return functionKeys[n - 1];
    }
    return Estring();
}

void CTerminal::sendKey(uint32_t code) {
    const Estring bytes = keyBytes(code, m_applicationCursorKeys.load());
    if (!bytes.empty()) writeAll(m_fd, bytes.c_str(), bytes.length());
}
