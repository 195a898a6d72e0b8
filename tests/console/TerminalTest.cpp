/*
 * Feeds program output to a CTerminal on a 10x4 test screen and checks the screen, the cursor and
 * the terminal's state afterwards. The terminal is attached with descriptor -1, since these tests
 * only look at what is drawn. Screen cases run one at a time: blank the screen, home the cursor,
 * attach, feed the bytes, compare text with trailing blanks dropped, then detach. Further tests
 * cover output held back between refreshes, the mapping of rendition codes to the one-byte
 * attribute, alternate screens and private modes. A snapshot test shows that chunk boundaries
 * never change the result. Key tests check keyBytes and that keys go to the descriptor while a
 * terminal is attached.
 */
#include "console/CScrollBackBuffer.h"
#include "console/CTerminal.h"
#include "console/CUserScreen.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "tests/support/screen/ScreenTest.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using test::withoutTrailingBlanks;

// A small screen keeps the pictures readable.
class TerminalTest : public test::ScreenTest {
protected:
    // The scrollback buffer is reached without the screen, so it is cleared on both ends; counts
    // then start at zero and no lines reach other tests.
    TerminalTest() : ScreenTest(10, 4) { scrollBackBuffer().clear(); }
    ~TerminalTest() override { scrollBackBuffer().clear(); }

    CTerminal& attach(bool saveScrolledLines = true) {
        return CUserScreen::attachTerminal(console(), -1, saveScrolledLines);
    }
    // Column first, then row, both 0-based, as in "3,1".
    std::string cursor() {
        return std::to_string(console().cursorColumn()) + "," +
               std::to_string(console().cursorRow());
    }
};

// Four full rows to erase and scroll.
const std::string kFilled = "aaaaaaaaaa\r\nbbbbbbbbbb\r\ncccccccccc\r\ndddddddddd";

// Rows are separated by newlines with trailing blanks dropped, so an empty row is an empty string.
struct ScreenCase {
    const char* name;
    std::string input;
    const char* picture; // the 10 x 4 screen
    const char* cursor;  // "column,row"
};

// Worked examples: a tab from column 1 goes to the next stop at 8; ESC[99;99H clamps to the last
// cell, where the cursor stays until the next character wraps; ESC[1J at row 2, column 3 blanks
// that row through column 3, leaving four blanks before "cccccc"; below the scroll region a line
// feed on the bottom row does not scroll.
TEST_F(TerminalTest, SequencesDrawTheExpectedScreen) {
    const ScreenCase cases[] = {
        {"cursor left then overwrite", "ab\033[2DX", "Xb\n\n\n", "1,0"},
        {"carriage return", "abc\rX", "Xbc\n\n\n", "1,0"},
        {"backspace stops at column 0", "a\b\b\bX", "X\n\n\n", "1,0"},
        {"tab to the next stop", "a\tb", "a       b\n\n\n", "9,0"},
        {"tab stops at the last column", "abcdefghi\tX", "abcdefghiX\n\n\n", "9,0"},
        {"line feeds scroll at the bottom", "1\r\n2\r\n3\r\n4\r\n5", "2\n3\n4\n5", "1,3"},
        {"line feed keeps the column", "ab\ncd", "ab\n  cd\n\n", "4,1"},
        {"cursor position", "\033[2;3HX", "\n  X\n\n", "3,1"},
        {"row only puts column 0", "abc\033[3HX", "abc\n\nX\n", "1,2"},
        {"position is clamped", "\033[99;99HX", "\n\n\n         X", "9,3"},
        {"zero counts as one", "abc\033[0;0HX", "Xbc\n\n\n", "1,0"},
        {"up, down, right, left", "\033[3B\033[4CX\033[9AY\033[20DZ", "Z    Y\n\n\n    X", "1,0"},
        {"column and row absolute", "\033[5GX\033[3dY", "    X\n\n     Y\n", "6,2"},
        {"erase display below", kFilled + "\033[2;4H\033[J", "aaaaaaaaaa\nbbb\n\n", "3,1"},
        {"erase display above", kFilled + "\033[3;4H\033[1J", "\n\n    cccccc\ndddddddddd", "3,2"},
        {"erase display all", kFilled + "\033[2J", "\n\n\n", "9,3"},
        {"erase line to the end", "abcdef\033[3D\033[K", "abc\n\n\n", "3,0"},
        {"erase line to the cursor", "abcdef\033[3D\033[1K", "    ef\n\n\n", "3,0"},
        {"erase whole line", "abcdef\033[3D\033[2K", "\n\n\n", "3,0"},
        {"insert blanks", "abcdef\033[1;3H\033[2@", "ab  cdef\n\n\n", "2,0"},
        {"insert blanks past the end", "abcdefghij\033[1;9H\033[9@", "abcdefgh\n\n\n", "8,0"},
        {"delete characters", "abcdef\033[1;3H\033[2P", "abef\n\n\n", "2,0"},
        {"blank characters", "abcdef\033[1;2H\033[2X", "a  def\n\n\n", "1,0"},
        {"explicit zero blanks nothing", "abcdef\033[1;2H\033[0X", "abcdef\n\n\n", "1,0"},
        {"repeat last character", "a\033[3b", "aaaa\n\n\n", "4,0"},
        {"insert lines", kFilled + "\033[2;1H\033[2L", "aaaaaaaaaa\n\n\nbbbbbbbbbb", "0,1"},
        {"delete lines", kFilled + "\033[2;1H\033[2M", "aaaaaaaaaa\ndddddddddd\n\n", "0,1"},
        {"scroll up", kFilled + "\033[2S", "cccccccccc\ndddddddddd\n\n", "9,3"},
        {"scroll up zero does nothing", kFilled + "\033[0S",
         "aaaaaaaaaa\nbbbbbbbbbb\ncccccccccc\ndddddddddd", "9,3"},
        {"scroll down", kFilled + "\033[T", "\naaaaaaaaaa\nbbbbbbbbbb\ncccccccccc", "9,3"},
        {"reverse index at the top", kFilled + "\033[H\033M",
         "\naaaaaaaaaa\nbbbbbbbbbb\ncccccccccc", "0,0"},
        {"line feed in a region", kFilled + "\033[2;3r\033[3;1H\nX",
         "aaaaaaaaaa\ncccccccccc\nX\ndddddddddd", "1,2"},
        {"line feed below the region", kFilled + "\033[1;2r\033[4;1H\nX",
         "aaaaaaaaaa\nbbbbbbbbbb\ncccccccccc\nXddddddddd", "1,3"},
        {"region reset", kFilled + "\033[2;3r\033[r\033[4;1H\nX",
         "bbbbbbbbbb\ncccccccccc\ndddddddddd\nX", "1,3"},
        {"insert lines inside a region", kFilled + "\033[1;3r\033[2;1H\033[L",
         "aaaaaaaaaa\n\nbbbbbbbbbb\ndddddddddd", "0,1"},
        {"insert mode", "abcd\033[1;2H\033[4hXY\033[4lZ", "aXYZcd\n\n\n", "4,0"},
        {"save and restore cursor", "ab\0337\033[3;3HX\0338Y", "abY\n\n  X\n", "3,0"},
        {"unknown escape is consumed whole", "\033Qab", "ab\n\n\n", "2,0"},
        {"character set selection", "\033(Bab", "ab\n\n\n", "2,0"},
        {"keypad modes", "\033=a\033>b", "ab\n\n\n", "2,0"},
        {"title ended by BEL", "\033]0;title\007ab", "ab\n\n\n", "2,0"},
        {"title ended by ST", "\033]2;title\033\\ab", "ab\n\n\n", "2,0"},
        {"title with a UTF-8 character holding 0x9C", "\033]0;\xd7\x9c dir\007ab", "ab\n\n\n",
         "2,0"},
        {"sub-parameters skip the sequence", "a\033[38:5:1mb\033[1:2Hc", "abc\n\n\n", "3,0"},
        {"unknown control sequence", "a\033[5nb\033[2 qc", "abc\n\n\n", "3,0"},
        {"other controls ignored", std::string("a\001\002\016\177b"), "ab\n\n\n", "2,0"},
        {"UTF-8 text", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac\n\n\n",
         "5,0"},
        {"eighty-first character wraps", "0123456789", "0123456789\n\n\n", "9,0"},
        {"next character after a full row", "0123456789X", "0123456789\nX\n\n", "1,1"},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a blank screen and a home cursor, and detaches at the end, so
        // regions and modes do not leak into the next case.
        console().fillArea(0, 0, 10, 4, kBlankAttribute);
        console().setCursor(0, 0);
        CTerminal& terminal = attach();
        // The explicit length makes the whole string count, not just the part up to a terminator.
        terminal.processOutput(c.input.data(), static_cast<int>(c.input.size()));
        EXPECT_EQ(withoutTrailingBlanks(screenText()), c.picture);
        EXPECT_EQ(cursor(), c.cursor);
        CUserScreen::detachTerminal(console());
    }
}

TEST_F(TerminalTest, LineBufferReachesTheConsoleOnlyAtWriteBack) {
    CTerminal& terminal = attach();
    // With a minute-long interval, only the first chunk after a pause is drawn at once; later
    // chunks wait in the line buffer until flush writes them and the cursor to the console.
    terminal.setRefreshInterval(60 * 1000);
    terminal.processOutput("abc"); // the first chunk after a pause shows at once
    EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "abc");
    terminal.processOutput("def"); // within the interval: collected
    EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "abc");
    terminal.flush();
    EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "abcdef");
    EXPECT_EQ(cursor(), "6,0");
    EXPECT_TRUE(window().showsGrid());
}

// Each chunk starts wherever the console cursor is now, so moving it between chunks puts X at
// column 5, row 2.
TEST_F(TerminalTest, ChunkStartsAtTheConsoleCursor) {
    CTerminal& terminal = attach();
    terminal.processOutput("ab");
    console().setCursor(5, 2);
    terminal.processOutput("X");
    EXPECT_EQ(withoutTrailingBlanks(screenText()), "ab\n\n     X\n");
}

// The attribute holds the background in the high nibble and the foreground in the low one: 34;42
// gives foreground 1 and background 2, so 0x21. SGR 7 only swaps them once, even when repeated.
// 256-colour, true-colour, colon and private forms leave the attribute alone, yet in 48;5;4;31 the
// trailing 31 still applies.
TEST_F(TerminalTest, SelectGraphicRenditionChangesTheAttribute) {
    const uint8_t base = colours[ccCommandLine];
    // Swapping nibbles: base 0x17 gives 0x71; the cast drops the bits shifted past eight.
    const uint8_t swapped = static_cast<uint8_t>((base >> 4) | (base << 4));
    struct Case {
        const char* input;
        uint8_t expected;
    } cases[] = {
        {"\033[7m", swapped},
        {"\033[7m\033[7m", swapped},
        {"\033[7m\033[7m\033[27m", base},
        {"\033[27m", base},
        {"\033[31m", static_cast<uint8_t>((base & 0xF0) | 4)},
        {"\033[34;42m", static_cast<uint8_t>(0x21)},
        {"\033[94m", static_cast<uint8_t>((base & 0xF0) | 9)},
        {"\033[101m", static_cast<uint8_t>((base & 0x0F) | 0xC0)},
        {"\033[1m", static_cast<uint8_t>(base | 0x08)},
        {"\033[4m", base}, // underline is a mark of the cell, not a colour
        {"\033[1;22m", base},
        {"\033[31;42m\033[39m", static_cast<uint8_t>((base & 0x0F) | 0x20)},
        {"\033[31;42m\033[49m", static_cast<uint8_t>((base & 0xF0) | 4)},
        {"\033[31;7;1m\033[m", base},
        {"\033[31;42m\033[0m", base},
        {"\033[>4;1m", base},
        {"\033[38;5;200m", base},
        {"\033[38;5;1m", base},
        {"\033[48;5;4;31m", static_cast<uint8_t>((base & 0xF0) | 4)},
        {"\033[38;2;1;4;31m", base},
        {"\033[38:5:1m", base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        CTerminal& terminal = attach();
        terminal.processOutput(c.input);
        EXPECT_EQ(terminal.attribute(), c.expected);
    }
}

TEST_F(TerminalTest, TextTakesTheCurrentAttributeAndErasesUseIt) {
    CTerminal& terminal = attach();
    // 37;41 gives foreground 7 on background 4, attribute 0x47; the A and the cells erased after
    // it all take it.
    terminal.processOutput("\033[37;41mA\033[K");
    EXPECT_EQ(screenAttrs(0, 0, 2, 0), "47 47 47");
    EXPECT_EQ(console().cellAt(1, 0).ch, static_cast<uint32_t>(' '));
}

// All three modes clear the screen and home the cursor, keep nothing in scrollback and bring the
// main text back when they end; only 1049 restores the cursor, here 5,1 after "world".
TEST_F(TerminalTest, AlternateScreenRestoresScreenAndCursor) {
    for (const char* mode : {"1049", "1047", "47"}) {
        SCOPED_TRACE(mode);
        console().fillArea(0, 0, 10, 4, kBlankAttribute);
        console().setCursor(0, 0);
        CTerminal& terminal = attach();
        terminal.processOutput("hello\r\nworld");
        terminal.processOutput((std::string("\033[?") + mode + "h").c_str());
        EXPECT_TRUE(terminal.alternateScreenActive());
        EXPECT_EQ(cursor(), "0,0");
        EXPECT_EQ(withoutTrailingBlanks(screenText()), "\n\n\n");
        if (std::string(mode) != "1049") // entering again changes nothing
            terminal.processOutput((std::string("\033[?") + mode + "h").c_str());
        // Enough line feeds to scroll the 4-row screen, which on the main screen would save lines.
        terminal.processOutput("full\nscreen\n\n\n\nprogram");
        EXPECT_EQ(scrollBackBuffer().count(), 0); // alternate screen lines are not kept
        terminal.processOutput((std::string("\033[?") + mode + "l").c_str());
        EXPECT_FALSE(terminal.alternateScreenActive());
        EXPECT_EQ(withoutTrailingBlanks(screenText()), "hello\nworld\n\n");
        if (std::string(mode) == "1049") {
            EXPECT_EQ(cursor(), "5,1");
        }
        CUserScreen::detachTerminal(console());
    }
}

TEST_F(TerminalTest, DetachingLeavesTheAlternateScreen) {
    CTerminal& terminal = attach();
    // Detaching while the alternate screen is active brings back the main text, so "gone"
    // disappears.
    terminal.processOutput("kept\033[?1049hgone");
    CUserScreen::detachTerminal(console());
    EXPECT_EQ(withoutTrailingBlanks(screenText()), "kept\n\n\n");
}

TEST_F(TerminalTest, PrivateModes) {
    CTerminal& terminal = attach();
    // ?1 sets application cursor keys; ?25 hides the cursor as size 0 and shows it again at
    // kNormalCursor.
    terminal.processOutput("\033[?1h\033[?25l");
    EXPECT_TRUE(terminal.applicationCursorKeys());
    EXPECT_EQ(console().cursorSize(), 0);
    terminal.processOutput("\033[?1l\033[?25h");
    EXPECT_FALSE(terminal.applicationCursorKeys());
    EXPECT_EQ(console().cursorSize(), CConsole::kNormalCursor);
    // ?1048 saves the cursor at 2,0 and restores it after the move, so X follows "ab".
    terminal.processOutput("ab\033[?1048h\033[3;3H\033[?1048lX");
    EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "abX");
}

TEST_F(TerminalTest, BellBeeps) {
    // BEL beeps once and takes no cell.
    attach().processOutput("a\007b");
    EXPECT_EQ(window().beepCount(), 1);
    EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "ab");
}

// --- Chunk boundaries ---------------------------------------------------------------------

TEST_F(TerminalTest, SequenceSplitAcrossChunksContinues) {
    // An 80x25 screen, because row 10 lies beyond the 10x4 fixture; row 10, column 5 is cellAt(4,
    // 9), column first.
    test::HeadlessScreen big(80, 25);
    CTerminal& terminal = CUserScreen::attachTerminal(big.console(), -1, true);
    terminal.processOutput("\033[1");
    // idle() is false while a sequence is only partly read.
    EXPECT_FALSE(terminal.idle());
    terminal.processOutput("0;5HX");
    EXPECT_EQ(big.console().cellAt(4, 9).ch, static_cast<uint32_t>('X'));
    EXPECT_TRUE(terminal.idle());
}

TEST_F(TerminalTest, Utf8CharacterSplitAcrossChunks) {
    CTerminal& terminal = attach();
    // The lone lead byte 0xC3 is held back and draws nothing until its continuation byte arrives.
    terminal.processOutput("a\xc3");
    EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "a");
    terminal.processOutput("\xa9z");
    EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "a\xc3\xa9z");
    terminal.processOutput("\xe2\x82");
    terminal.processOutput("\xac");
    EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "a\xc3\xa9z\xe2\x82\xac");
}

TEST_F(TerminalTest, InvalidUtf8ShowsAsLatin1) {
    // Bytes that do not form valid UTF-8 are taken as Latin-1, so 0xE9 shows as é, stored as C3
    // A9.
    attach().processOutput("\xe9t\xe9!");
    EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "\xc3\xa9t\xc3\xa9!");
}

// Everything above in one stream, fed whole and then split at every byte.
const std::string kSample =
    "plain \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 text\r\n\033[1;31mred\033[0m \033[7mrev\033[27m"
    "\tTab\r\n\033]0;title\007\033]2;st\033\\\033[2;5H\033[K\033[3;1Hxyz\033[2@\033[P"
    "\033[?1049halt\033[?1049l\033(B\033[4hins\033[4l\033[10;20r\033[r\033[5;1H"
    "\033[2Lline\nfeeds\nscroll\nthe\nscreen\n\033[S\033[T\033M\0337\033[H\0338end"
    "\033Q\033[3b\033[?25l\033[?1h";

// A run's result: screen text and attributes, cursor position and size, and lines saved to
// scrollback.
struct Snapshot {
    std::string text;
    std::string attrs;
    int column = 0;
    int row = 0;
    int cursorSize = 0;
    int saved = 0;
    bool operator==(const Snapshot& o) const {
        return text == o.text && attrs == o.attrs && column == o.column && row == o.row &&
               cursorSize == o.cursorSize && saved == o.saved;
    }
};

// A fresh 20x6 screen and an empty scrollback, so runs over different chunkings can be compared
// field by field.
Snapshot run(const std::vector<std::string>& chunks) {
    scrollBackBuffer().clear();
    test::HeadlessScreen screen(20, 6);
    CTerminal& terminal = CUserScreen::attachTerminal(screen.console(), -1, true);
    for (const std::string& chunk : chunks)
        terminal.processOutput(chunk.c_str());
    Snapshot s;
    s.text = screen.text();
    s.attrs = screen.attrs(0, 0, 19, 5);
    s.column = screen.console().cursorColumn();
    s.row = screen.console().cursorRow();
    s.cursorSize = screen.console().cursorSize();
    s.saved = scrollBackBuffer().count();
    CUserScreen::detachTerminal(screen.console());
    return s;
}

TEST_F(TerminalTest, SplittingTheStreamAnywhereChangesNothing) {
    const Snapshot whole = run({kSample});
    // Checks that the sample really scrolls lines into scrollback, so the comparisons below cover
    // that path too.
    EXPECT_GT(whole.saved, 0);
    // Every two-chunk split from 1 to size-1, then one byte per chunk, must match the whole-stream
    // run.
    for (size_t split = 1; split < kSample.size(); ++split) {
        SCOPED_TRACE("split at " + std::to_string(split));
        EXPECT_TRUE(run({kSample.substr(0, split), kSample.substr(split)}) == whole);
    }
    std::vector<std::string> bytes;
    for (char c : kSample)
        bytes.emplace_back(1, c);
    EXPECT_TRUE(run(bytes) == whole) << "one byte at a time";
}

// --- Keys --------------------------------------------------------------------------------

TEST(TerminalKeys, KeyBytes) {
    // The application flag switches arrows, Home and End to the ESC O form but not Insert; code
    // points such as 0xE9 and 0x416 are sent as UTF-8; F1 to F4 use ESC O P to S, and F5 on use
    // ESC[n~, where F10 is 21 and F11 is 23.
    struct Case {
        uint32_t code;
        bool application;
        std::string bytes;
    } cases[] = {
        {'a', false, "a"},
        {kbEnter, false, "\r"},
        {kbCtrl('c'), false, "\003"},
        {0xE9, false, "\xc3\xa9"},
        {0x416, false, "\xd0\x96"},
        {kbUp, false, "\033[A"},
        {kbUp, true, "\033OA"},
        {kbDown, false, "\033[B"},
        {kbRight, true, "\033OC"},
        {kbLeft, false, "\033[D"},
        {kbHome, false, "\033[H"},
        {kbEnd, true, "\033OF"},
        {kbIns, true, "\033[2~"},
        {kbDel, false, "\033[3~"},
        {kbPgUp, false, "\033[5~"},
        {kbPgDn, false, "\033[6~"},
        {kbCtrlPgUp, false, "\033[5;5~"},
        {kbCtrlPgDn, false, "\033[6;5~"},
        {kbF1, false, "\033OP"},
        {kbF4, false, "\033OS"},
        {kbF5, false, "\033[15~"},
        {kbF10, false, "\033[21~"},
        {kbF11, false, "\033[23~"},
        {kbF12, false, "\033[24~"},
        {kbBackspace, false, "\b"},
        {kbAltF1, false, "\033[1;3P"},
        {kbShiftUp, false, "\033[1;2A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(std::string(CTerminal::keyBytes(c.code, c.application).c_str()), c.bytes);
    }
}

TEST(TerminalKeys, KeysPressedWhileAttachedGoToTheDescriptor) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    {
        test::HeadlessScreen screen(20, 5);
        CTerminal& terminal = CUserScreen::attachTerminal(screen.console(), fds[1], true);
        // Application cursor keys make kbUp send ESC O A below.
        terminal.processOutput("\033[?1h");
        screen.pushKey('l');
        screen.pushKey(kbUp);
        screen.pushText("\xc3\xa9");
        // While attached, pushed keys and text go to the descriptor and none reach the console's
        // queue.
        EXPECT_FALSE(screen.console().keyAvailable());
        CUserScreen::detachTerminal(screen.console());
        // After detaching, keys queue on the console again; the queue is cleared before the screen
        // goes away.
        screen.pushKey('x');
        EXPECT_TRUE(screen.console().keyAvailable());
        screen.console().eventQueue().clear();
    }
    char buffer[64] = {};
    // One byte is left free, so the buffer stays zero-terminated.
    const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
    EXPECT_EQ(std::string(buffer, got > 0 ? got : 0), "l\033OA\xc3\xa9");
    close(fds[0]);
    close(fds[1]);
}

} // namespace
