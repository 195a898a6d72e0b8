#pragma once

#include "console/ConsoleTerminal.h"
#include "console/TerminalCharsets.h"
#include "console/TerminalKeys.h"
#include "console/TerminalParser.h"
#include "console/TerminalRendition.h"
#include "console/TerminalScreen.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CConsole;
class Win;

// The user screen's terminal while a command runs on a pseudo-terminal: it
// interprets the command's output as an xterm-compatible byte stream and
// draws it into the console grid, answers the program's queries on the
// descriptor, and turns key presses into the bytes a terminal sends.
//
// The grammar is TerminalParser's, the drawing TerminalScreen's, the keys
// TerminalKeys'; this class carries out each sequence. The screen is written
// back to the console at the end of every output chunk, or, with a refresh
// interval set, at most that often and on flush(). Between write-backs the
// console grid lags behind; nothing else draws on the console while a
// command runs, so only the picture is late, never wrong.
//
// Threads: everything but sendKey and sendKeyEvent belongs to the
// application thread. Those two run on the window thread and read only m_fd
// and the atomic m_keyModes.
class CTerminal : public ConsoleTerminal, private TerminalParser::Handler {
public:
    // fd is the pseudo-terminal master; not owned. saveScrolledLines is the
    // "ConsoleScrollback" setting: lines scrolled off the top of the screen
    // go to the scroll-back buffer. The console must stay alive and current
    // (the alternate screen is a Win) for the terminal's lifetime. The text
    // cursor shows from the start, whatever the console's was.
    CTerminal(CConsole& console, int fd, bool saveScrolledLines);
    // Writes the screen back and leaves the alternate screen, which brings
    // back the screen saved under it.
    ~CTerminal() override;
    CTerminal(const CTerminal&) = delete;
    CTerminal& operator=(const CTerminal&) = delete;

    // Interprets one zero-terminated chunk of output. A sequence or UTF-8
    // character split at its end continues in the next chunk.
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
    bool sendKeyEvent(uint32_t keyValue, uint32_t state, uint32_t character) override;
    // The bytes a key code sends; empty for keys a terminal does not send.
    static std::string keyBytes(uint32_t code, bool applicationCursorKeys);

    // State, for the runner and for tests.
    int column() const { return m_screen.column(); }
    int row() const { return m_screen.row(); }
    uint8_t attribute() const { return m_rendition.attribute(); }
    bool insertMode() const { return m_screen.insertMode; }
    bool applicationCursorKeys() const { return keyModes().applicationCursorKeys; }
    TerminalKeys::Modes keyModes() const;
    int cursorVisible() const { return m_cursorVisible; }
    int scrollTop() const { return m_screen.top(); }
    int scrollBottom() const { return m_screen.bottom(); }
    bool alternateScreenActive() const { return m_alternateScreen != nullptr; }
    // True when no sequence or character waits for the next chunk.
    bool idle() const { return m_parser.idle(); }

private:
    // What ESC 7 saves and ESC 8 brings back.
    struct SavedCursor {
        int column = 0;
        int row = 0;
        bool wrapPending = false;
        bool originMode = false;
        TerminalRendition rendition;
        TerminalCharsets charsets;
    };

    // TerminalParser::Handler
    void text(const uint32_t* characters, int count) override;
    void control(unsigned char byte) override;
    void escape(const TerminalParser::Sequence& sequence) override;
    void controlSequence(const TerminalParser::Sequence& sequence) override;
    void operatingSystemCommand(const std::string& text, bool endedByBell) override;

    void writeBack();
    void endChunk();
    void reply(const std::string& bytes);

    // Sequences, by kind.
    void plainEscape(char final);
    bool cursorSequence(const TerminalParser::Sequence& p);
    bool editingSequence(const TerminalParser::Sequence& p);
    void otherSequence(const TerminalParser::Sequence& p);
    void privateSequence(const TerminalParser::Sequence& p);
    void setModes(const TerminalParser::Sequence& p, bool on);
    void setPrivateMode(int mode, bool on);
    void setRegion(const TerminalParser::Sequence& p);
    void repeatLastCharacter(int count);
    void colourQuery(const std::string& text, bool endedByBell);
    void setKeyMode(unsigned bit, bool on);
    void updatePen();
    void saveCursor();
    void restoreCursor();
    void softReset();
    void fullReset();
    void enterAlternateScreen();
    void leaveAlternateScreen();

    CConsole& m_console;
    const int m_fd;
    const bool m_saveScrolledLines;

    TerminalScreen m_screen;
    TerminalParser m_parser;
    TerminalRendition m_rendition;
    TerminalCharsets m_charsets;
    SavedCursor m_saved;
    // TerminalKeys::Modes as bits, for the window thread.
    std::atomic<unsigned> m_keyModes{0};
    int m_cursorVisible;
    std::unique_ptr<Win> m_alternateScreen;
    std::vector<uint32_t> m_mapped; // text through a character set

    // True when the console shows everything drawn and nothing was drawn
    // since: the next chunk starts from the console's cells.
    bool m_inSync = false;
    int m_refreshMs = 0;
    int64_t m_lastWriteBackMs = 0;
};
