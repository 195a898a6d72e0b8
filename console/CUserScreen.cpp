/*
 * Routes command output on a console either to an attached CTerminal or, when none is attached, to
 * a local teletype writer. attachTerminal and detachTerminal swap the terminal that the console
 * owns, and printText chooses the path for each chunk. teletype decodes the UTF-8 text and sets
 * the cursor size to 0 while it writes. The Teletype object copies the cursor row into m_line and
 * edits it there. It writes the row back before each line feed and at the end, then moves the
 * console cursor.
 */
#include "console/CUserScreen.h"

#include "console/CConsole.h"
#include "console/CScrollBackBuffer.h"
#include "console/CScrollBackViewer.h"
#include "console/CTerminal.h"
#include "console/ColourClasses.h"
#include "foundation/Utf8.h"
#include "foundation/Westring.h"

#include <algorithm>
#include <memory>

namespace {

// Control characters (C0, DEL and C1) are not shown; everything else is.
// Not libc's isprint: in a UTF-8 locale it calls every byte above 127
// unprintable, and accented letters of the text would vanish.
bool isPrintable(uint32_t ch) {
    // Example: 0x9B (a C1 code) is rejected, while 0xE9 passes and is shown; 0xFFFFFFFF is
    // rejected as well.
    return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0) && ch != 0xFFFFFFFF;
}

// Teletype output: one row at a time is copied out of the console, changed
// and written back, as the terminal does.
class Teletype {
public:
    // The column may equal m_columns, which means a wrap is pending; the row is clamped to the
    // last screen row.
    explicit Teletype(CConsole& console)
        : m_console(console), m_columns(console.columns()), m_rows(console.rows()),
          m_column(std::clamp(console.cursorColumn(), 0, m_columns)),
          m_row(std::clamp(console.cursorRow(), 0, m_rows - 1)) {
        loadLine();
    }

    void write(const Westring& text) {
        for (int i = 0; i < text.length(); ++i)
            put(static_cast<uint32_t>(text[i]));
        storeLine();
        m_console.setCursor(m_column, m_row);
    }

private:
    void put(uint32_t ch) {
        switch (ch) {
        case '\t':
            // Moves to the next multiple of 8: column 3 becomes (3|7)+1 = 8, and column 8 becomes
            // 16. Reaching the width starts a new line.
            m_column = (m_column | 7) + 1;
            if (m_column >= m_columns) lineFeed();
            return;
        case '\r':
            m_column = 0;
            return;
        case '\b':
            // Stops at column 0 and erases nothing.
            m_column = std::max(m_column - 1, 0);
            return;
        case '\n':
            lineFeed();
            return;
        default:
            break;
        }
        if (!isPrintable(ch)) return;
        // Writing into the last column leaves m_column == m_columns, and the wrap happens only
        // when another printable character arrives. So a full-width line followed by '\n' gives no
        // extra blank line.
        if (m_column >= m_columns) lineFeed();
        m_line[static_cast<size_t>(m_column)] = Cell{ch, m_console.userScreenAttribute()};
        ++m_column;
    }

    void lineFeed() {
        // m_line holds only the current row, so it must be written back before m_row changes.
        storeLine();
        m_column = 0;
        ++m_row;
        while (m_row > m_rows - 1) {
            // The top row is saved to the scroll-back before scrollUp overwrites it.
            scrollBackBuffer().saveScreenRow(m_console, 0);
            m_console.scrollUp(0, 0, m_columns, m_rows, 1, m_console.userScreenAttribute());
            --m_row;
        }
        loadLine();
    }

    void loadLine() {
        // saveArea returns an owned array of m_columns cells, which is copied into m_line and
        // freed on return.
        std::unique_ptr<Cell[]> cells = m_console.saveArea(0, m_row, m_columns, 1);
        m_line.assign(cells.get(), cells.get() + m_columns);
    }
    void storeLine() { m_console.restoreArea(0, m_row, m_columns, 1, m_line.data()); }

    CConsole& m_console;
    const int m_columns;
    const int m_rows;
    int m_column;
    int m_row;
    std::vector<Cell> m_line;
};

} // namespace

CTerminal& CUserScreen::attachTerminal(CConsole& console, int fd, bool saveScrolledLines) {
    // The old terminal is deleted before the new one is built for the same console.
    console.setTerminal(nullptr);
    auto terminal = std::make_unique<CTerminal>(console, fd, saveScrolledLines);
    // The reference is taken before the move, because terminal is empty afterwards.
    CTerminal& attached = *terminal;
    console.setTerminal(std::move(terminal));
    return attached;
}

void CUserScreen::detachTerminal(CConsole& console) {
    console.setTerminal(nullptr);
}

CTerminal* CUserScreen::terminal(CConsole& console) {
    // Null when nothing is attached or the attached object is not a CTerminal.
    return dynamic_cast<CTerminal*>(console.terminal());
}

void CUserScreen::printText(CConsole& console, const char* text) {
    if (CTerminal* attached = terminal(console)) {
        attached->processOutput(text);
        return;
    }
    teletype(console, text);
}

void CUserScreen::teletype(CConsole& console, const char* text) {
    Westring wide;
    Utf8::decode(text, wide);
    const int cursorSize = console.cursorSize();
    // A cursor size of 0 keeps the window from drawing the cursor while rows are rewritten; the
    // saved size is restored afterwards.
    console.setCursorSize(0);
    Teletype(console).write(wide);
    console.setCursorSize(cursorSize);
}

bool CUserScreen::showScrollBack(CConsole& console, bool enabled) {
    // Returns false without showing anything when disabled or when this console is not the current
    // one.
    if (!enabled || &console != CConsole::current()) return false;
    CScrollBackViewer::show(scrollBackBuffer(), colours[ccCommandLine]);
    return true;
}
