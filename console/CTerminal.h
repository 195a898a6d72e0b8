#pragma once

#include "console/Cell.h"
#include "console/ConsoleTerminal.h"
#include "foundation/Estring.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CConsole;
class Win;

// The user screen's terminal while a command runs on a pseudo-terminal: it
// interprets the command's output as an xterm-style byte stream and draws it
// into the console grid, and turns key presses into the bytes a terminal
// sends.
//
// The terminal never writes single cells to the console. It works on its own
// copy of the screen (the cursor's row is the "line buffer") and writes the
// changed rows back in one piece: at the end of every output chunk, or, with
// a refresh interval set, at most that often and on flush(). Between
// write-backs the console grid lags behind; nothing else draws on the console
// while a command runs, so only the picture is late, never wrong.
//
// Threads: everything but sendKey belongs to the application thread. sendKey
// runs on the window thread and reads only m_fd and the atomic
// m_applicationCursorKeys.
class CTerminal : public ConsoleTerminal {
public:
    // fd is the pseudo-terminal master; not owned. saveScrolledLines is the
    // "ConsoleScrollback" setting: lines scrolled off the top of the screen
    // go to the scroll-back buffer. The console must stay alive and current
    // (the alternate screen is a Win) for the terminal's lifetime.
    CTerminal(CConsole& console, int fd, bool saveScrolledLines);
    // Writes the screen back and leaves the alternate screen, which brings
    // back the screen saved under it.
    ~CTerminal() override;
    CTerminal(const CTerminal&) = delete;
    CTerminal& operator=(const CTerminal&) = delete;

    // Interprets one zero-terminated chunk of output. An incomplete escape
    // sequence or UTF-8 character at its end waits for the next chunk.
    void processOutput(const char* text);
    // The bytes as they are, embedded zero bytes included (a zero byte ends
    // the chunk).
    void processOutput(const char* text, int length);
    // Writes everything drawn so far to the console now.
    void flush();
    // 0 (the default): write back at the end of every chunk. Otherwise
    // chunks arriving within `milliseconds` of the last write-back are
    // collected; the caller flushes when the output pauses.
    void setRefreshInterval(int milliseconds) { m_refreshMs = milliseconds; }

    // ConsoleTerminal (window thread).
    void sendKey(uint32_t code) override;
    // The bytes a key code sends; empty for keys a terminal does not send.
    static Estring keyBytes(uint32_t code, bool applicationCursorKeys);

    // State, for the runner and for tests.
    int column() const { return m_column; }
    int row() const { return m_row; }
    uint8_t attribute() const { return m_attribute; }
    bool insertMode() const { return m_insertMode; }
    bool applicationCursorKeys() const { return m_applicationCursorKeys.load(); }
    int cursorVisible() const { return m_cursorVisible; }
    int scrollTop() const { return m_scrollTop; }
    int scrollBottom() const { return m_scrollBottom; }
    bool alternateScreenActive() const { return m_alternateScreen != nullptr; }
    const Estring& pending() const { return m_pending; }

private:
    // A pending sequence longer than this is dropped: output that never
    // ends its sequence must not grow memory without bound.
    static constexpr int kMaxPending = 65536;

    // --- Screen copy and write-back ---
    void syncFromConsole();
    void loadScreen();
    void writeBack();
    void endChunk();
    Cell* rowCells(int row) { return m_screen[static_cast<size_t>(row)].data(); }
    void markRows(int first, int last);
    Cell blank() const { return Cell{' ', m_attribute}; }

    // --- Scanning ---
    void scan(const char* text, int length);
    void flushRun(const char* text, int length);
    void putChar(uint32_t ch);
    // Returns the bytes the sequence at text[0] (an ESC) takes, 0 when it is
    // incomplete.
    int escape(const char* text, int length);
    int controlSequence(const char* text, int length);
    int operatingSystemCommand(const char* text, int length);
    static int incompleteUtf8Tail(const char* text, int length);

    // --- Cursor and lines ---
    void lineFeed();
    void reverseLineFeed();
    void scrollUp(int top, int bottom, int lines, bool keep);
    void scrollDown(int top, int bottom, int lines);
    void eraseCells(int row, int from, int to);
    void eraseRows(int first, int last);

    // --- Control sequences ---
    struct Parameters {
        int values[12] = {};
        int count = 0;
        bool privateMode = false;
        bool otherPrefix = false;
        int at(int index) const { return index < count ? values[index] : 0; }
        // 0 or absent counts as 1.
        int atLeastOne(int index) const { return at(index) > 0 ? at(index) : 1; }
    };
    void execute(char final, const Parameters& p);
    void cursorMove(char final, const Parameters& p);
    void eraseDisplay(int mode);
    void eraseLine(int mode);
    void insertCharacters(int count);
    void deleteCharacters(int count);
    void insertLines(int count);
    void deleteLines(int count);
    void setScrollRegion(const Parameters& p);
    void setModes(const Parameters& p, bool on);
    void setPrivateModes(const Parameters& p, bool on);
    void selectGraphicRendition(const Parameters& p);
    void enterAlternateScreen();
    void leaveAlternateScreen();

    CConsole& m_console;
    const int m_fd;
    const bool m_saveScrolledLines;

    int m_columns = 0;
    int m_rows = 0;
    // The screen as the terminal sees it, one vector per row, and which rows
    // differ from the console.
    std::vector<std::vector<Cell>> m_screen;
    int m_dirtyTop = -1;
    int m_dirtyBottom = -1;
    // True when the console shows everything drawn and nothing was drawn
    // since: the next chunk starts from the console's cursor and cells.
    bool m_inSync = false;
    int m_refreshMs = 0;
    int64_t m_lastWriteBackMs = 0;

    int m_column = 0;
    int m_row = 0;
    int m_savedColumn = 0;
    int m_savedRow = 0;
    uint8_t m_attribute;
    uint8_t m_defaultAttribute;
    bool m_reverse = false;
    bool m_insertMode = false;
    std::atomic<bool> m_applicationCursorKeys{false};
    int m_cursorVisible;
    int m_scrollTop = 0;
    int m_scrollBottom = 0;
    uint32_t m_lastCharacter = ' ';
    std::unique_ptr<Win> m_alternateScreen;
    Estring m_pending;
    std::vector<uint32_t> m_run; // decoded characters of the text run
};
