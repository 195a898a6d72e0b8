/*
 * Carries out a command's terminal output on a copy of the console screen and answers its queries
 * on the pseudo-terminal descriptor. Output chunks go through the parser, which calls back text,
 * control, escape, controlSequence and operatingSystemCommand. These change the TerminalScreen,
 * the rendition, the character sets and the key-mode bits. The screen copy is loaded from the
 * console when a chunk starts after a write-back and written back at the end of chunks, so
 * m_inSync and m_lastWriteBackMs tie those two steps together. Key presses arrive on another
 * thread and only read the atomic mode bits and write to the descriptor.
 */
#include "console/CTerminal.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/TerminalReplies.h"
#include "console/Win.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

// Separate bits of m_keyModes, so that one call can set or clear several at once, as softReset
// does with two.
constexpr unsigned kApplicationCursorKeys = 1;
constexpr unsigned kApplicationKeypad = 2;
constexpr unsigned kNewLineMode = 4;

// A monotonic clock, so that setting the wall clock cannot stall or hurry the refresh interval.
// Example: 5 s and 250000000 ns give 5250.
int64_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void writeAll(int fd, const char* bytes, int length) {
    // Loops because write may take only part of the bytes; each pass sends what is left.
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
    : m_console(console), m_fd(fd), m_saveScrolledLines(saveScrolledLines), m_screen(console),
      m_parser(*this), m_rendition(colours[ccCommandLine]),
      m_cursorVisible(CConsole::kNormalCursor) {
    // The saved cursor starts with the starting colours, so an ESC 8 before any ESC 7 brings back
    // the command-line colour.
    m_saved.rendition = m_rendition;
    // The copy starts from the console's cells, so the command continues where the screen stands.
    m_screen.load();
    m_screen.keepScrolledLines = saveScrolledLines;
    updatePen();
    // The main loop hides the cursor while it works; a command shows it
    // until the command itself hides it.
    m_console.setCursorSize(m_cursorVisible);
}

CTerminal::~CTerminal() {
    // The drawing is written back first, then the Win of an open alternate screen is deleted and
    // puts back what it saved over it.
    writeBack();
    m_alternateScreen.reset();
}

// --- Output ----------------------------------------------------------------------------------

void CTerminal::processOutput(const char* text) {
    processOutput(text, static_cast<int>(std::strlen(text)));
}

void CTerminal::processOutput(const char* text, int length) {
    const void* zero = std::memchr(text, 0, static_cast<size_t>(length));
    // Only the bytes before the first zero are fed: "ab\0cd" with length 5 feeds 2 bytes.
    if (zero) length = static_cast<int>(static_cast<const char*>(zero) - text);
    // After a write-back the console is the truth again (the window may have
    // been resized, the cursor moved).
    if (m_inSync) m_screen.load();
    // Cleared before feeding, since the chunk is about to draw on the copy.
    m_inSync = false;
    m_parser.feed(text, length);
    endChunk();
}

void CTerminal::writeBack() {
    m_screen.writeBack(m_cursorVisible);
    // The time is taken for endChunk's interval, and m_inSync tells the next chunk to reload from
    // the console.
    m_lastWriteBackMs = nowMs();
    m_inSync = true;
}

void CTerminal::flush() {
    // Nothing is written when the console already shows every change.
    if (!m_inSync) writeBack();
}

void CTerminal::endChunk() {
    // With an interval of 50 and the last write-back at 1000, a chunk ending at 1030 is held and
    // one ending at 1060 is written; held work waits for flush.
    if (m_refreshMs <= 0 || nowMs() - m_lastWriteBackMs >= m_refreshMs) writeBack();
}

void CTerminal::reply(const std::string& bytes) {
    // Queries with nothing to answer give empty strings, which are not written.
    if (!bytes.empty()) writeAll(m_fd, bytes.data(), static_cast<int>(bytes.size()));
}

void CTerminal::text(const uint32_t* characters, int count) {
    if (m_charsets.plain()) {
        m_screen.putText(characters, count);
        return;
    }
    // The incoming characters are const and map rewrites in place, so mapped text goes through
    // m_mapped; plain sets skip the copy.
    m_mapped.assign(characters, characters + count);
    m_charsets.map(m_mapped.data(), count);
    m_screen.putText(m_mapped.data(), count);
}

void CTerminal::control(unsigned char byte) {
    switch (byte) {
    // C0 controls: BEL, BS and HT; bytes without a case are dropped.
    case 7:
        m_console.beep();
        break;
    case 8:
        m_screen.backspace();
        break;
    case 9:
        m_screen.tabForward(1);
        break;
    case 10: // LF, VT and FF: down a line, and to the first column in new-line mode
    case 11:
    case 12:
        m_screen.index();
        if (keyModes().newLineMode) m_screen.carriageReturn();
        break;
    case 13:
        m_screen.carriageReturn();
        break;
    case 14: // SO
        // SO and SI lock G1 and G0 into use.
        m_charsets.lockShift(1);
        break;
    case 15: // SI
        m_charsets.lockShift(0);
        break;
    default:
        break;
    }
}

// --- Escape sequences ------------------------------------------------------------------------

void CTerminal::escape(const TerminalParser::Sequence& sequence) {
    const char final = sequence.final;
    // The intermediate byte picks the kind of escape.
    switch (sequence.intermediate()) {
    case 0:
        plainEscape(final);
        break;
    case '(':
    case ')':
    case '*':
    case '+':
        // 94-character sets: '(' to '+' give G0 to G3, for example ')' - '(' = 1.
        m_charsets.designate(sequence.intermediate() - '(', final);
        break;
    case '-':
    case '.':
    case '/':
        // 96-character sets have no G0, so '-', '.' and '/' minus ',' give G1, G2 and G3.
        m_charsets.designate(sequence.intermediate() - ',', final);
        break;
    case '#':
        // The whole screen becomes the region, is filled with 'E' and the cursor goes home.
        if (final == '8') { // the screen alignment pattern
            m_screen.setRegion(0, m_screen.rows() - 1);
            m_screen.fill('E');
            m_screen.moveTo(1, 1);
        }
        break;
    default:
        break;
    }
}

void CTerminal::plainEscape(char final) {
    switch (final) {
    case '7':
        // DECSC and DECRC, the same save as CSI s and u.
        saveCursor();
        break;
    case '8':
        restoreCursor();
        break;
    case '=':
        setKeyMode(kApplicationKeypad, true);
        break;
    case '>':
        setKeyMode(kApplicationKeypad, false);
        break;
    case 'D':
        // IND moves down a line and NEL adds a carriage return first; RI moves up.
        m_screen.index();
        break;
    case 'E':
        m_screen.carriageReturn();
        m_screen.index();
        break;
    case 'M':
        m_screen.reverseIndex();
        break;
    case 'H':
        m_screen.setTabStop();
        break;
    case 'N':
    case 'O':
        // SS2 and SS3 use G2 or G3 for the next character only.
        m_charsets.singleShift(final == 'N' ? 2 : 3);
        break;
    case 'n':
    case 'o':
        // LS2 and LS3 lock G2 or G3 in, like SO and SI for G0 and G1.
        m_charsets.lockShift(final == 'n' ? 2 : 3);
        break;
    case 'Z':
        // DECID is answered like a primary device attributes request.
        reply(TerminalReplies::deviceAttributes(0));
        break;
    case 'c':
        fullReset();
        break;
    default:
        break;
    }
}

// --- Control sequences -----------------------------------------------------------------------

void CTerminal::controlSequence(const TerminalParser::Sequence& sequence) {
    if (sequence.intermediateCount > 0) {
        // Of the sequences with intermediates only DECSTR (CSI ! p) is carried out; the rest are
        // dropped.
        if (sequence.intermediate() == '!' && sequence.final == 'p') softReset();
        return;
    }
    // Sequences with a private marker such as '?' or '>' have their own table.
    if (sequence.prefix != 0) return privateSequence(sequence);
    // Each handler returns false for finals it does not know, so the next one is tried in this
    // order.
    if (!cursorSequence(sequence) && !editingSequence(sequence)) otherSequence(sequence);
}

bool CTerminal::cursorSequence(const TerminalParser::Sequence& p) {
    const int n = p.atLeastOne(0);
    switch (p.final) {
    case 'A':
        m_screen.cursorUp(n);
        break;
    case 'B':
    case 'e':
        m_screen.cursorDown(n);
        break;
    case 'C':
    case 'a':
        m_screen.cursorForward(n);
        break;
    case 'D':
        m_screen.cursorBackward(n);
        break;
    case 'E':
        m_screen.cursorDown(n);
        m_screen.carriageReturn();
        break;
    case 'F':
        m_screen.cursorUp(n);
        m_screen.carriageReturn();
        break;
    case 'G':
    case '`':
        m_screen.setColumn(n);
        break;
    case 'd':
        m_screen.setRow(n);
        break;
    case 'H':
    case 'f':
        // CUP takes row then column; both stay 1-based, as moveTo(1, 1) is home elsewhere.
        m_screen.moveTo(p.atLeastOne(1), n);
        break;
    case 'I':
        m_screen.tabForward(n);
        break;
    case 'Z':
        m_screen.tabBackward(n);
        break;
    default:
        return false;
    }
    return true;
}

bool CTerminal::editingSequence(const TerminalParser::Sequence& p) {
    const int n = p.atLeastOne(0);
    switch (p.final) {
    case 'J':
        // The mode (0 below the cursor, 1 above, 2 all) is passed on as sent.
        m_screen.eraseDisplay(p.at(0));
        break;
    case 'K':
        m_screen.eraseLine(p.at(0));
        break;
    case '@':
        m_screen.insertCharacters(n);
        break;
    case 'P':
        m_screen.deleteCharacters(n);
        break;
    case 'X':
        // Runs with no parameter or a positive one; an explicit 0 erases nothing.
        if (p.count == 0 || p.at(0) >= 1) m_screen.eraseCharacters(n);
        break;
    case 'b':
        repeatLastCharacter(n);
        break;
    case 'L':
        m_screen.insertLines(n);
        break;
    case 'M':
        m_screen.deleteLines(n);
        break;
    case 'S':
        // Scrolls only for a positive first parameter.
        if (p.at(0) > 0) m_screen.scrollRegionUp(p.at(0));
        break;
    case 'T':
        // With five parameters this is a mouse tracking start, not a scroll.
        if (p.count < 5) m_screen.scrollRegionDown(n);
        break;
    default:
        return false;
    }
    return true;
}

void CTerminal::otherSequence(const TerminalParser::Sequence& p) {
    switch (p.final) {
    case 'r':
        // DECSTBM; see setRegion.
        setRegion(p);
        break;
    case 'g':
        // TBC: 0 clears the stop at the cursor, 3 clears every stop; other values do nothing.
        if (p.at(0) == 0) m_screen.clearTabStop();
        if (p.at(0) == 3) m_screen.clearAllTabStops();
        break;
    case 'h':
    case 'l':
        setModes(p, p.final == 'h');
        break;
    case 'm':
        m_rendition.apply(p.values, p.count);
        // The pen is copied to the screen after each SGR, or text would keep the old colours.
        updatePen();
        break;
    case 'n':
        // The column is sent 1-based, hence the + 1.
        reply(TerminalReplies::statusReport(p.at(0), 0, m_screen.reportedRow(),
                                            m_screen.column() + 1));
        break;
    case 'c':
        // Only a primary request with parameter 0 is answered.
        if (p.at(0) == 0) reply(TerminalReplies::deviceAttributes(0));
        break;
    case 'x':
        reply(TerminalReplies::terminalParameters(p.at(0)));
        break;
    case 's':
        saveCursor();
        break;
    case 'u':
        restoreCursor();
        break;
    default:
        break;
    }
}

void CTerminal::privateSequence(const TerminalParser::Sequence& p) {
    if (p.prefix == '?' && (p.final == 'h' || p.final == 'l')) {
        // Each parameter is a mode of its own: CSI ? 1 ; 25 h sets modes 1 and 25.
        for (int k = 0; k < p.count; ++k)
            setPrivateMode(p.values[k], p.final == 'h');
    } else if (p.prefix == '?' && p.final == 'n') {
        reply(TerminalReplies::statusReport(p.at(0), '?', m_screen.reportedRow(),
                                            m_screen.column() + 1));
    } else if (p.prefix == '>' && p.final == 'c' && p.at(0) == 0) {
        // Secondary device attributes, again only for parameter 0.
        reply(TerminalReplies::deviceAttributes('>'));
    }
}

// A region needs two rows at least; the cursor goes home after it is set.
void CTerminal::setRegion(const TerminalParser::Sequence& p) {
    const int rows = m_screen.rows();
    // 1-based parameters become 0-based rows clamped to the screen: on 24 rows CSI 5 ; 30 r gives
    // top 4 and bottom 23, and a bottom of 0 means the last row.
    const int top = std::min(p.atLeastOne(0), rows) - 1;
    const int bottom = (p.at(1) == 0 ? rows : std::min(p.at(1), rows)) - 1;
    // The cursor goes home only when the screen accepts the region.
    if (m_screen.setRegion(top, bottom)) m_screen.moveTo(1, 1);
}

void CTerminal::repeatLastCharacter(int count) {
    // Bounded by the screen's cell count, for example 1920 on 80 by 24, which keeps m_mapped small
    // for huge counts.
    count = std::min(count, m_screen.columns() * m_screen.rows());
    m_mapped.assign(static_cast<size_t>(count), m_screen.lastCharacter());
    m_screen.putText(m_mapped.data(), count);
}

void CTerminal::setModes(const TerminalParser::Sequence& p, bool on) {
    for (int k = 0; k < p.count; ++k) {
        // Mode 4 is insert mode and 20 is new-line mode; others are ignored.
        if (p.values[k] == 4) m_screen.insertMode = on;
        if (p.values[k] == 20) setKeyMode(kNewLineMode, on);
    }
}

void CTerminal::setPrivateMode(int mode, bool on) {
    switch (mode) {
    // DECCKM changes the bytes the cursor keys send.
    case 1:
        setKeyMode(kApplicationCursorKeys, on);
        break;
    case 3:
        // The width stays (the window is not resized for a program), but
        // the screen is cleared and the region reset as a column switch
        // does: programs rely on that.
        m_screen.setRegion(0, m_screen.rows() - 1);
        m_screen.eraseDisplay(2);
        m_screen.moveTo(1, 1);
        break;
    case 5:
        m_screen.setReverseScreen(on);
        break;
    case 6:
        // DECOM: the cursor goes home after either change.
        m_screen.originMode = on;
        m_screen.moveTo(1, 1);
        break;
    case 7:
        m_screen.autowrap = on;
        break;
    case 25:
        // A cursor size of 0 hides the cursor at the next write-back.
        m_cursorVisible = on ? CConsole::kNormalCursor : 0;
        break;
    case 47:
    case 1047:
        // 47 and 1047 switch screens without touching the saved cursor.
        on ? enterAlternateScreen() : leaveAlternateScreen();
        break;
    case 1048:
        on ? saveCursor() : restoreCursor();
        break;
    case 1049:
        if (on) {
            // The cursor is saved on the main screen before switching, and brought back only after
            // switching back.
            saveCursor();
            enterAlternateScreen();
        } else {
            leaveAlternateScreen();
            restoreCursor();
        }
        break;
    default:
        break;
    }
}

// --- Queries ---------------------------------------------------------------------------------

// OSC 10 and 11 ask for the default foreground and background, OSC 4 for a
// colour by its ANSI number; the answers are the palette's colours.
void CTerminal::operatingSystemCommand(const std::string& text, bool endedByBell) {
    // Only queries, texts ending in ";?" with a number in front, are answered; colour settings are
    // ignored.
    if (text.size() >= 3 && text.compare(text.size() - 2, 2, ";?") == 0)
        colourQuery(text, endedByBell);
}

void CTerminal::colourQuery(const std::string& text, bool endedByBell) {
    static constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    const Palette& palette = m_console.palette();
    const uint8_t normal = m_rendition.defaultAttribute();
    // The number must be followed by ';': "10;?" asks for the default foreground.
    if ((number == 10 || number == 11) && *end == ';') {
        const int index = number == 10 ? foregroundOf(normal) : backgroundOf(normal);
        reply(TerminalReplies::colour(static_cast<int>(number), -1, palette[index], endedByBell));
    } else if (number == 4 && *end == ';') {
        // The colour number follows the first ';' and must be followed by exactly ";?", as in
        // "4;9;?".
        const long ansi = std::strtol(end + 1, &end, 10);
        if (ansi < 0 || ansi > 15 || std::strcmp(end, ";?") != 0) return;
        // Numbers 8 to 15 take the table entry of the low three bits plus 8: 9 gives
        // kAnsiColour[1] + 8 = 12.
        const int index = kAnsiColour[ansi & 7] + (ansi >= 8 ? 8 : 0);
        reply(TerminalReplies::colour(4, static_cast<int>(ansi), palette[index], endedByBell));
    }
}

// --- Modes and state -------------------------------------------------------------------------

TerminalKeys::Modes CTerminal::keyModes() const {
    // One load, so the three flags come from a single state even while the application thread
    // changes them.
    const unsigned bits = m_keyModes.load();
    TerminalKeys::Modes modes;
    modes.applicationCursorKeys = bits & kApplicationCursorKeys;
    modes.applicationKeypad = bits & kApplicationKeypad;
    modes.newLineMode = bits & kNewLineMode;
    return modes;
}

void CTerminal::setKeyMode(unsigned bit, bool on) {
    // Atomic read-modify-write, so a key reader on the window thread never sees half a change.
    if (on)
        m_keyModes.fetch_or(bit);
    else
        m_keyModes.fetch_and(~bit);
}

void CTerminal::updatePen() {
    m_screen.attribute = m_rendition.attribute();
    m_screen.underline = m_rendition.underline();
}

void CTerminal::saveCursor() {
    m_saved.column = m_screen.column();
    m_saved.row = m_screen.row();
    m_saved.wrapPending = m_screen.wrapPending();
    m_saved.originMode = m_screen.originMode;
    // Rendition and character sets are saved with the position, as DECSC does.
    m_saved.rendition = m_rendition;
    m_saved.charsets = m_charsets;
}

void CTerminal::restoreCursor() {
    m_screen.originMode = m_saved.originMode;
    m_screen.restoreCursor(m_saved.column, m_saved.row, m_saved.wrapPending);
    m_rendition = m_saved.rendition;
    m_charsets = m_saved.charsets;
    // The restored rendition reaches the screen's pen only through updatePen.
    updatePen();
}

// The soft reset full-screen programs send on start-up and "reset" sends:
// modes, rendition and character sets back to their defaults, the cursor
// stays where it is.
void CTerminal::softReset() {
    m_cursorVisible = CConsole::kNormalCursor;
    m_screen.insertMode = false;
    m_screen.originMode = false;
    m_screen.autowrap = true;
    m_screen.setRegion(0, m_screen.rows() - 1);
    m_rendition.reset();
    m_charsets = TerminalCharsets();
    // The saved cursor is reset too, keeping only the fresh rendition for a later ESC 8.
    m_saved = SavedCursor();
    m_saved.rendition = m_rendition;
    // New-line mode and the cursor position survive a soft reset; only a full reset clears them.
    setKeyMode(kApplicationCursorKeys | kApplicationKeypad, false);
    updatePen();
}

void CTerminal::fullReset() {
    // The alternate screen is left first, so the erase and the reset apply to the main screen.
    leaveAlternateScreen();
    softReset();
    setKeyMode(kNewLineMode, false);
    m_screen.setReverseScreen(false);
    m_screen.resetTabStops();
    m_screen.eraseDisplay(2);
    m_screen.moveTo(1, 1);
}

// The alternate screen is a full-screen Win: it saves the console under it
// and puts it back when deleted. The copy is written back first so that the
// Win saves the screen as the command left it.
void CTerminal::enterAlternateScreen() {
    // Entering twice keeps the first Win, so a second 1049 does not save the alternate screen
    // under it.
    if (m_alternateScreen) return;
    writeBack();
    const int right = m_screen.columns() - 1, bottom = m_screen.rows() - 1;
    m_alternateScreen = std::make_unique<Win>(0, 0, right, bottom, m_rendition.attribute());
    // The copy is reloaded from the console under the new Win, and the cursor starts at the top
    // left.
    m_screen.load();
    m_screen.restoreCursor(0, 0, false);
    // Lines scrolled off the alternate screen never go to the scroll-back buffer.
    m_screen.keepScrolledLines = false;
    m_inSync = false;
}

void CTerminal::leaveAlternateScreen() {
    if (!m_alternateScreen) return;
    // Drawing on the alternate screen is dropped before the Win puts back the saved screen, which
    // is then reloaded.
    m_screen.discardChanges();
    m_alternateScreen.reset();
    m_screen.load();
    // Scrolled lines are kept again only when the setting asked for it.
    m_screen.keepScrolledLines = m_saveScrolledLines;
    m_inSync = false;
}

// --- Keys ------------------------------------------------------------------------------------

std::string CTerminal::keyBytes(uint32_t code, bool applicationCursorKeys) {
    TerminalKeys::Modes modes;
    // Only the cursor-key mode is taken; the other modes stay at their defaults.
    modes.applicationCursorKeys = applicationCursorKeys;
    return TerminalKeys::forCode(code, modes);
}

void CTerminal::sendKey(uint32_t code) {
    // Runs on the window thread; it reads only m_keyModes and writes to m_fd.
    reply(TerminalKeys::forCode(code, keyModes()));
}

bool CTerminal::sendKeyEvent(uint32_t keyValue, uint32_t state, uint32_t character) {
    const std::string bytes = TerminalKeys::forKey(keyValue, state, character, keyModes());
    reply(bytes);
    // False when the key has no terminal bytes and nothing was sent.
    return !bytes.empty();
}
