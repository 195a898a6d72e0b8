/*
 * Checks the terminal's handling of escape sequences against xterm's behaviour on a blank 10 x 4
 * screen. Each named case attaches a fresh terminal with scroll-back off, feeds its bytes,
 * compares the screen text and cursor, and detaches. The same console is reused, which is why
 * start() blanks and homes it first. Other tests check cell marks, attributes and cursor size. The
 * last test checks that the result does not depend on how the byte stream is split into chunks.
 */
#include "console/CTerminal.h"
#include "console/CUserScreen.h"
#include "console/ColourClasses.h"
#include "tests/support/screen/ScreenTest.h"

#include <clocale>
#include <string>
#include <vector>

// What xterm does with the sequences real programs send: each case starts
// on a blank 10 x 4 screen with the cursor at the top left.
namespace {

using test::withoutTrailingBlanks;

class TerminalEmulationTest : public test::ScreenTest {
protected:
    TerminalEmulationTest() : ScreenTest(10, 4) {
        // Character widths come from the locale, as in the program.
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }

    CTerminal& start() {
        // The console persists between cases, so each case starts from blank cells and the
        // top-left corner.
        console().fillArea(0, 0, 10, 4, kBlankAttribute);
        console().setCursor(0, 0);
        return CUserScreen::attachTerminal(console(), -1, false);
    }
    std::string cursor() {
        return std::to_string(console().cursorColumn()) + "," +
               std::to_string(console().cursorRow());
    }

    struct ScreenCase {
        const char* name;
        std::string input;
        const char* picture; // the 10 x 4 screen, trailing blanks dropped
        const char* cursor;  // "column,row"
    };

    void expectScreens(const std::vector<ScreenCase>& cases) {
        for (const ScreenCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The explicit length means the sequences are taken byte for byte.
            start().processOutput(c.input.data(), static_cast<int>(c.input.size()));
            EXPECT_EQ(withoutTrailingBlanks(screenText()), c.picture);
            EXPECT_EQ(cursor(), c.cursor);
            // Detaching after each case means the next start() gets a terminal with fresh modes,
            // regions and character sets.
            CUserScreen::detachTerminal(console());
        }
    }
};

// Four full rows. The last has no line break, so nothing scrolls, and the cursor sits on the last
// column with a wrap pending.
const std::string kFilled = "aaaaaaaaaa\r\nbbbbbbbbbb\r\ncccccccccc\r\ndddddddddd";

TEST_F(TerminalEmulationTest, SequencesAreConsumedWhole) {
    // Controls inside a sequence act at once and the sequence then goes on. In "abc\033[1\r;5HX",
    // the \r runs first, then the sequence completes as row 1, column 5, so X lands at column 4. A
    // DEL inside a sequence is dropped, so "2\1774C" reads as 24 columns right, which clamps at
    // column 9.
    expectScreens({
        {"two-byte escape", "ab\033Qcd", "abcd\n\n\n", "4,0"},
        {"escape with an intermediate", "ab\033#3\033(Zcd", "abcd\n\n\n", "4,0"},
        {"full reset prints nothing", "ab\033cX", "X\n\n\n", "1,0"},
        {"private and prefixed sequences", "a\033[?2004hb\033[>4;2mc\033[0 qd", "abcd\n\n\n",
         "4,0"},
        {"device control string", "a\033Pq#0;2;0;0;0\033\\b", "ab\n\n\n", "2,0"},
        {"application program command", "a\033_anything\007still\033\\b", "ab\n\n\n", "2,0"},
        {"string cancelled", "a\033]0;title\030b", "ab\n\n\n", "2,0"},
        {"carriage return inside a sequence", "abc\033[1\r;5HX", "abc X\n\n\n", "5,0"},
        {"line feed inside a sequence", "\033[\n2CX", "\n  X\n\n", "3,1"},
        {"escape inside a sequence starts another", "a\033[1\033[CX", "a X\n\n\n", "3,0"},
        {"cancel inside a sequence", "a\033[1\030X", "aX\n\n\n", "2,0"},
        {"delete inside a sequence is ignored", "\033[2\1774CX", "         X\n\n\n", "9,0"},
    });
}

TEST_F(TerminalEmulationTest, CursorMovementKeepsToTheRegion) {
    // In "next and previous line", 2E moves two rows down to column 0 for 'c', and F moves one row
    // up for 'd'. After a full row, backspace starts from column 9, so X lands at column 8. Moving
    // right clears the pending wrap, so X overwrites column 9 instead of wrapping.
    expectScreens({
        {"up stops at the region top", kFilled + "\033[2;3r\033[3;1H\033[9AX",
         "aaaaaaaaaa\nXbbbbbbbbb\ncccccccccc\ndddddddddd", "1,1"},
        {"down stops at the region bottom", "\033[1;2r\033[9BX", "\nX\n\n", "1,1"},
        {"below the region down reaches the screen bottom", "\033[1;2r\033[3;1H\033[9BX", "\n\n\nX",
         "1,3"},
        {"f is the same as H", "\033[2;3fX", "\n  X\n\n", "3,1"},
        {"setting the region homes the cursor", "\033[3;4H\033[2;3rX", "X\n\n\n", "1,0"},
        {"origin mode counts from the region", "\033[2;3r\033[?6h\033[1;1HX\033[9;1HY", "\nX\nY\n",
         "1,2"},
        {"origin mode off homes to the screen", "\033[2;3r\033[?6h\033[?6lX", "X\n\n\n", "1,0"},
        {"next and previous line", "ab\033[2Ec\033[Fd", "ab\nd\nc\n", "1,1"},
        {"backspace after a full row", "0123456789\bX", "01234567X9\n\n\n", "9,0"},
        {"movement clears the pending wrap", "0123456789\033[CX", "012345678X\n\n\n", "9,0"},
    });
}

TEST_F(TerminalEmulationTest, LinesAreInsertedAndDeletedInsideTheRegionOnly) {
    // In "delete keeps the rows below the region", the region is rows 1 to 3. Deleting row 1 pulls
    // b and c up and blanks row 3 of the region, while "dddd" below it stays. The delete also
    // moves the cursor to column 0.
    expectScreens({
        {"insert below the region does nothing", kFilled + "\033[1;2r\033[3;4H\033[L",
         "aaaaaaaaaa\nbbbbbbbbbb\ncccccccccc\ndddddddddd", "3,2"},
        {"delete keeps the rows below the region", kFilled + "\033[1;3r\033[1;5H\033[M",
         "bbbbbbbbbb\ncccccccccc\n\ndddddddddd", "0,0"},
        {"insert goes to the first column", kFilled + "\033[2;4H\033[L",
         "aaaaaaaaaa\n\nbbbbbbbbbb\ncccccccccc", "0,1"},
    });
}

TEST_F(TerminalEmulationTest, Modes) {
    // "tabs forward and back": the second forward tab has no stop left and stops at the last
    // column, so X is at 9; the back tab returns to 8 for Y. "index, next line, reverse index":
    // the third reverse index is at the top, so it scrolls the screen down, which leaves f on a
    // new row 0.
    expectScreens({
        {"autowrap off overwrites the last column", "\033[?7l0123456789AB", "012345678B\n\n\n",
         "9,0"},
        {"autowrap on again", "\033[?7l\033[?7h0123456789AB", "0123456789\nAB\n\n", "2,1"},
        {"tab stops cleared and set", "\033[3g\033[1;4H\033H\r\tX\tY", "   X     Y\n\n\n", "9,0"},
        {"one tab stop cleared", "\033[1;9H\033[g\r\tX", "         X\n\n\n", "9,0"},
        {"tabs forward and back", "\033[2IX\033[ZY", "        YX\n\n\n", "9,0"},
        {"new-line mode", "\033[20hab\ncd", "ab\ncd\n\n", "2,1"},
        {"index, next line, reverse index", "ab\033Dcd\033Ee\033M\033M\033Mf", " f\nab\n  cd\ne",
         "2,0"},
        {"alignment pattern", "ab\033#8", "EEEEEEEEEE\nEEEEEEEEEE\nEEEEEEEEEE\nEEEEEEEEEE", "0,0"},
        {"save and restore keep the character set", "\033(0\0337\033(B\0338q", "\xe2\x94\x80\n\n\n",
         "1,0"},
        {"full reset", "\033[2;3r\033[?6h\033(0\033[4hab\033cq\033[9;1HX", "q\n\n\nX", "1,3"},
        {"soft reset ends insert mode", "ab\033[4h\033[!p\rX", "Xb\n\n\n", "1,0"},
        {"column switch clears the screen", "ab\033[2;3r\033[?3lX", "X\n\n\n", "1,0"},
    });
}

TEST_F(TerminalEmulationTest, CharacterSets) {
    // Mapping applies to single-byte text. The British set turns '#' into a pound sign, and
    // multi-byte UTF-8 text passes through whatever set is active.
    expectScreens({
        {"line drawing", "\033(0lqk\r\nx x\r\nmqj\033(Bq",
         "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\n\xe2\x94\x82 \xe2\x94\x82\n"
         "\xe2\x94\x94\xe2\x94\x80\xe2\x94\x98q\n",
         "4,2"},
        {"shift out and in", "\033)0a\016lqk\017k", "a\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90k\n\n\n",
         "5,0"},
        {"single shift takes one character", "\033*0\033Nqq", "\xe2\x94\x80q\n\n\n", "2,0"},
        {"British pound", "\033(A#1\033(B#", "\xc2\xa3\x31#\n\n\n", "3,0"},
        {"UTF-8 text is not mapped", "\033(0\xc3\xa9", "\xc3\xa9\n\n\n", "1,0"},
    });
}

TEST_F(TerminalEmulationTest, WideCharactersTakeTwoCells) {
    // Three two-cell characters take columns 0 to 5, so '|' goes in column 6 and the cursor ends
    // at 7. After "012345678", only column 9 is free, so the wide character moves to the next row
    // and column 9 stays blank. Erasing from column 2, or deleting at column 1, touches half of a
    // pair, and the other half is blanked too.
    expectScreens({
        {"as programs count them", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e|",
         "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e|\n\n\n", "7,0"},
        {"one that does not fit starts the next row", "012345678\xe6\x97\xa5",
         "012345678\n\xe6\x97\xa5\n\n", "2,1"},
        {"overwriting a half blanks the other", "\xe6\x97\xa5\xe6\x9c\xac\033[1;2HX",
         " X\xe6\x9c\xac\n\n\n", "2,0"},
        {"combining marks take no cell", "e\xcc\x81x", "ex\n\n\n", "2,0"},
        {"erasing a half erases the whole",
         "a\xe6\x97\xa5"
         "b\033[1;3H\033[K",
         "a\n\n\n", "2,0"},
        {"deleting a half blanks the other",
         "\xe6\x97\xa5"
         "b\033[1;2H\033[P",
         " b\n\n\n", "1,0"},
    });
    start().processOutput("\xe6\x97\xa5");
    // The first cell holds the decoded character, and the second holds a continuation mark instead
    // of text.
    EXPECT_EQ(console().cellAt(0, 0).ch, 0x65E5u);
    EXPECT_TRUE(isContinuationCell(console().cellAt(1, 0).ch));
}

TEST_F(TerminalEmulationTest, UnderlineIsAMarkOfTheCell) {
    CTerminal& terminal = start();
    // Underline is a bit in each cell's character, not a colour, so the attribute stays normal.
    // The space after 'a' is underlined too. Code 7 on 'c' swaps foreground and background, which
    // is what the attribute check below expects.
    terminal.processOutput("\033[4ma \033[24mb\033[4;7mc\033[0md");
    const uint8_t normal = colours[ccCommandLine];
    EXPECT_EQ(console().cellAt(0, 0).ch, 'a' | kCellUnderline);
    EXPECT_EQ(console().cellAt(1, 0).ch, ' ' | kCellUnderline);
    EXPECT_EQ(console().cellAt(2, 0).ch, static_cast<uint32_t>('b'));
    EXPECT_EQ(console().cellAt(3, 0).ch, 'c' | kCellUnderline);
    EXPECT_EQ(console().cellAt(4, 0).ch, static_cast<uint32_t>('d'));
    EXPECT_EQ(console().cellAt(0, 0).attr, normal); // not a colour
    EXPECT_EQ(console().cellAt(3, 0).attr,
              makeAttribute(backgroundOf(normal), foregroundOf(normal)));
    EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "a bcd");
}

TEST_F(TerminalEmulationTest, RenditionCodesCombine) {
    const uint8_t normal = colours[ccCommandLine];
    struct Case {
        const char* input;
        uint8_t expected;
    } cases[] = {
        {"\033[1;31m", makeAttribute(12, backgroundOf(normal))},
        {"\033[1;31;22m", makeAttribute(4, backgroundOf(normal))},
        {"\033[31;44;7m", makeAttribute(1, 4)},
        {"\033[31;44;7;27m", makeAttribute(4, 1)},
        {"\033[34;42;8m", makeAttribute(2, 2)},
        {"\033[34;42;8;28m", makeAttribute(1, 2)},
        {"\033[1;7m\033[39;49m", makeAttribute(backgroundOf(normal), foregroundOf(normal) | 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        CTerminal& terminal = start();
        terminal.processOutput(c.input);
        EXPECT_EQ(terminal.attribute(), c.expected);
        CUserScreen::detachTerminal(console());
    }
}

TEST_F(TerminalEmulationTest, ReverseScreenSwapsEveryCellUntilReset) {
    CTerminal& terminal = start();
    // Colours 34 and 42 give attribute 0x21. Reverse-screen mode shows every cell swapped, as
    // 0x12, and cells written later are stored the same way while the mode is on.
    terminal.processOutput("\033[34;42mab\033[?5h");
    EXPECT_EQ(screenAttrs(0, 0, 1, 0), "12 12");
    terminal.processOutput("c"); // the next chunk starts from the true colours
    EXPECT_EQ(screenAttrs(0, 0, 2, 0), "12 12 12");
    terminal.processOutput("\033[?5l");
    EXPECT_EQ(screenAttrs(0, 0, 2, 0), "21 21 21");
}

TEST_F(TerminalEmulationTest, CursorShowsWhileACommandRunsUntilItHidesIt) {
    console().setCursorSize(0); // as the main loop leaves it after Enter
    CTerminal& terminal = start();
    // Attaching shows the cursor again, even though it was hidden before.
    EXPECT_EQ(console().cursorSize(), CConsole::kNormalCursor);
    terminal.processOutput("a");
    EXPECT_EQ(console().cursorSize(), CConsole::kNormalCursor);
    terminal.processOutput("\033[?25l");
    terminal.processOutput("b");
    // Hiding takes effect once output is processed after the sequence.
    EXPECT_EQ(console().cursorSize(), 0);
}

TEST_F(TerminalEmulationTest, PendingWrapSurvivesBetweenChunks) {
    CTerminal& terminal = start();
    terminal.processOutput("0123456789");
    // The pending wrap is kept in the terminal between calls, so the next chunk's X starts row 1.
    EXPECT_EQ(cursor(), "9,0");
    terminal.processOutput("X");
    EXPECT_EQ(withoutTrailingBlanks(screenText()), "0123456789\nX\n\n");
}

} // namespace

namespace {

// Every kind of sequence, text in every width and character set, controls
// inside sequences: fed whole, split at every byte, and a byte at a time,
// the screen comes out the same.
const std::string kGrammarSample =
    "\033#8\xe6\x97\xa5\xe6\x9c\xac\033P1;2|abc\033\\\033]11;?\007\033_x\007y\033\\"
    "\033(0lqk\033(B\033)0\016x\017\033*0\033Nq\033[1\r;3H\033[\n2C\033[1\030Z"
    "\033[4;31mu\033[0m\033[2;3r\033[?6h\033[2Hz\033[?6l\033[r\033[?7l0123456789ab"
    "\033[?7h\xc3\xa9\xf0\x9f\x98\x80"
    "e\xcc\x81\033[3g\033[1;3H\033H\r\tT\033[?5h";

// Each snapshot uses a new 12 x 5 screen and a new terminal. It joins the text, the attributes of
// every cell and the cursor into one string, so any difference in state shows as a mismatch. c_str
// is enough because the sample contains no zero bytes.
std::string snapshot(const std::vector<std::string>& chunks) {
    test::HeadlessScreen screen(12, 5);
    CTerminal& terminal = CUserScreen::attachTerminal(screen.console(), -1, false);
    for (const std::string& chunk : chunks)
        terminal.processOutput(chunk.c_str());
    const std::string result = screen.text() + "|" + screen.attrs(0, 0, 11, 4) + "|" +
                               std::to_string(screen.console().cursorColumn()) + "," +
                               std::to_string(screen.console().cursorRow());
    CUserScreen::detachTerminal(screen.console());
    return result;
}

TEST(TerminalGrammar, SplittingTheStreamAnywhereChangesNothing) {
    // The locale decides character widths, so it must be set before the reference snapshot.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const std::string whole = snapshot({kGrammarSample});
    // Every split point from 1 to size - 1 is tried, so each multi-byte character and each
    // sequence is cut at every possible place.
    for (size_t split = 1; split < kGrammarSample.size(); ++split) {
        SCOPED_TRACE("split at " + std::to_string(split));
        EXPECT_EQ(snapshot({kGrammarSample.substr(0, split), kGrammarSample.substr(split)}), whole);
    }
    std::vector<std::string> bytes;
    for (char c : kGrammarSample)
        bytes.emplace_back(1, c);
    EXPECT_EQ(snapshot(bytes), whole) << "one byte at a time";
}

} // namespace
