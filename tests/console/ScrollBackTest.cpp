/*
 * Tests how rows reach the scroll-back buffer and how the viewer pages through them, on a 12 x 5
 * screen. Rows arrive from the terminal, which saves only when the scroll-back setting is on and
 * the region starts at the top, and from teletype output, which always saves. The viewer tests
 * fill the buffer with numbered lines and check which row heads the view after each key. The
 * budget tests feed many rows through saveCells and check memory use and which rows survive.
 */
#include "console/CScrollBackBuffer.h"
#include "console/CScrollBackViewer.h"
#include "console/CTerminal.h"
#include "console/CUserScreen.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "tests/support/screen/ScreenTest.h"

#include <string>

namespace {

using test::withoutTrailingBlanks;

class ScrollBackTest : public test::ScreenTest {
protected:
    // The buffer is cleared on entry and exit, so each test starts with, and leaves behind, an
    // empty buffer.
    ScrollBackTest() : ScreenTest(12, 5) { scrollBackBuffer().clear(); }
    ~ScrollBackTest() override { scrollBackBuffer().clear(); }

    // The saved row as text, padded back to the screen width.
    std::string saved(int index) {
        // Saved rows may be shorter than the screen, so padTo brings the row back to 12 cells
        // before comparing. Only ASCII content survives the cast to char.
        CellString row = *scrollBackBuffer()[index];
        row.padTo(12);
        std::string text;
        for (int i = 0; i < row.length(); ++i)
            text += static_cast<char>(row[i].ch);
        return text;
    }
};

TEST_F(ScrollBackTest, TerminalSavesLinesScrolledOffTheTop) {
    CTerminal& terminal = CUserScreen::attachTerminal(console(), -1, true);
    // Seven lines on five rows: the sixth and seventh line feeds each scroll once, which saves "1"
    // and "2".
    terminal.processOutput("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    ASSERT_EQ(scrollBackBuffer().count(), 2);
    EXPECT_EQ(saved(0), "1           ");
    EXPECT_EQ(saved(1), "2           ");
    terminal.processOutput("\033[2S"); // scroll up by two: also saved
    EXPECT_EQ(scrollBackBuffer().count(), 4);
    // Deleting lines discards the rows instead of scrolling them out, so the count stays at 4.
    terminal.processOutput("\033[2M"); // deleted lines are not
    EXPECT_EQ(scrollBackBuffer().count(), 4);
}

TEST_F(ScrollBackTest, RegionBelowTheTopKeepsNothing) {
    CTerminal& terminal = CUserScreen::attachTerminal(console(), -1, true);
    // The region covers rows 2 to 5, so row 1 ("status") is outside it. Line feeds at the region's
    // bottom scroll only rows 2 to 5, and nothing is saved.
    terminal.processOutput("status\033[2;5r\033[5;1H\n\n\n");
    EXPECT_EQ(scrollBackBuffer().count(), 0);
    EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "status");
}

TEST_F(ScrollBackTest, SettingOffKeepsNothingFromTheTerminal) {
    CTerminal& terminal = CUserScreen::attachTerminal(console(), -1, false);
    terminal.processOutput("1\n2\n3\n4\n5\n6\n7\033[3S");
    EXPECT_EQ(scrollBackBuffer().count(), 0);
    CUserScreen::detachTerminal(console());
    // Teletype output saves row 0 on every scroll whatever the setting.
    console().setCursor(0, 4);
    // The cursor is on the last row, so each of the two line feeds scrolls once.
    CUserScreen::printText(console(), "\nx\n");
    EXPECT_EQ(scrollBackBuffer().count(), 2);
}

TEST_F(ScrollBackTest, SavedRowKeepsColoursAndTrailingBlanks) {
    CTerminal& terminal = CUserScreen::attachTerminal(console(), -1, true);
    // \033[K fills the rest of the row with the current background. The fifth line feed is the
    // first one at the bottom, so exactly one row is saved.
    terminal.processOutput("\033[44ma\033[K\033[0m\n\n\n\n\n");
    ASSERT_EQ(scrollBackBuffer().count(), 1);
    CellString row = *scrollBackBuffer()[0];
    row.padTo(12);
    ASSERT_EQ(row.length(), 12);
    // All 12 cells must carry the background, including the blanks after 'a', so the erased tail
    // was kept with its colour.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(backgroundOf(row[i].attr), 1) << i;
}

TEST_F(ScrollBackTest, TeletypeOutput) {
    console().setUserScreenAttribute(0x1E);
    console().setCursorSize(CConsole::kNormalCursor);
    // The tab takes 'c' to column 8, and \r lets 'X' overwrite 'a'. The line feed also returns to
    // column 0. \b moves back over the two-byte character, so 'Z' replaces it, and \001 leaves no
    // mark.
    CUserScreen::printText(console(), "ab\tc\rX\n\xc3\xa9\001\bZ");
    EXPECT_EQ(withoutTrailingBlanks(screenText(0, 0, 11, 1)), "Xb      c\nZ");
    EXPECT_EQ(screenAttrs(0, 0, 1, 0), "1E 1E");
    EXPECT_EQ(console().cursorColumn(), 1);
    EXPECT_EQ(console().cursorRow(), 1);
    EXPECT_EQ(console().cursorSize(), CConsole::kNormalCursor);
    // A character that would pass the last column starts a new row; rows
    // past the bottom scroll into the scroll-back buffer.
    console().setCursor(0, 4);
    // Twelve characters fill row 4, and 'C' wraps, which scrolls once. Old row 0 is saved, and the
    // row just written moves up to row 3.
    CUserScreen::printText(console(), "0123456789ABCD");
    EXPECT_EQ(withoutTrailingBlanks(screenRow(3)), "0123456789AB");
    EXPECT_EQ(withoutTrailingBlanks(screenRow(4)), "CD");
    EXPECT_EQ(scrollBackBuffer().count(), 1);
    EXPECT_EQ(saved(0), "Xb      c   ");
}

class ScrollBackViewerTest : public ScrollBackTest {
protected:
    // Saves rows "line0", "line1" and so on, in order; the names give each row's index.
    void fill(int lines) {
        for (int i = 0; i < lines; ++i) {
            const std::string text = "line" + std::to_string(i);
            const CellString row(text.c_str(), kBlankAttribute);
            scrollBackBuffer().saveCells(row.cells(), row.length());
        }
    }
};

TEST_F(ScrollBackViewerTest, ShowsTheEndAndPagesBack) {
    fill(10);
    console().writeText(0, 0, L"on screen", kBlankAttribute);
    console().writeText(0, 3, L"cmdline", kBlankAttribute);
    {
        // The viewer appends screen rows 0 to 2, the rows above the command line at row 3, to the
        // buffer, so the count grows from 10 to 13. It shows five rows ending at the last one, so
        // first() = 13 - 5 = 8.
        CScrollBackViewer viewer(scrollBackBuffer(), colours[ccCommandLine]);
        // 10 saved + 3 screen rows; 5 shown.
        EXPECT_EQ(scrollBackBuffer().count(), 13);
        EXPECT_EQ(viewer.first(), 8);
        EXPECT_EQ(withoutTrailingBlanks(screenText()), "line8\nline9\non screen\n\n");
        viewer.handleKey(kbUp);
        EXPECT_EQ(withoutTrailingBlanks(screenRow(0)), "line7");
        // From 7, Page Up goes to 4.
        viewer.handleKey(kbPgUp);
        EXPECT_EQ(viewer.first(), 4);
        viewer.handleKey(kbHome);
        EXPECT_EQ(withoutTrailingBlanks(screenText()), "line0\nline1\nline2\nline3\nline4");
        viewer.handleKey(kbUp); // at the top: nothing
        EXPECT_EQ(viewer.first(), 0);
        viewer.handleKey(kbDown);
        EXPECT_EQ(withoutTrailingBlanks(screenRow(4)), "line5");
        viewer.handleKey(kbPgDn);
        EXPECT_EQ(viewer.first(), 4);
        viewer.handleKey(kbEnd);
        EXPECT_EQ(viewer.first(), 8);
        // 8 is the highest first row, count minus the five shown, so paging down at the end
        // changes nothing.
        viewer.handleKey(kbPgDn);
        EXPECT_EQ(viewer.first(), 8);
        EXPECT_FALSE(viewer.handleKey(kbEsc));
    }
    // Leaving the viewer takes the three screen rows back out and repaints the command-line row.
    EXPECT_EQ(scrollBackBuffer().count(), 10);
    EXPECT_EQ(withoutTrailingBlanks(screenRow(3)), "cmdline");
}

TEST_F(ScrollBackViewerTest, EscLeavesBufferAndScreenAsTheyWere) {
    fill(3);
    console().writeText(0, 1, L"screen", kBlankAttribute);
    const std::string before = screenText();
    // The keys are queued before the call, since showScrollBack runs the viewer until Esc.
    pushKeys({kbPgUp, kbUp, kbEsc});
    EXPECT_FALSE(CUserScreen::showScrollBack(console(), false)); // setting off
    EXPECT_TRUE(CUserScreen::showScrollBack(console(), true));
    EXPECT_EQ(scrollBackBuffer().count(), 3);
    EXPECT_EQ(saved(2), "line2       ");
    EXPECT_EQ(screenText(), before);
}

TEST_F(ScrollBackViewerTest, ShortBufferBlanksTheRowsBelow) {
    CScrollBackViewer viewer(scrollBackBuffer(), 0x1E);
    EXPECT_EQ(viewer.first(), 0);
    // With nothing saved, the rows below the content are filled with the given attribute, checked
    // here on row 4.
    EXPECT_EQ(screenAttrs(0, 4, 1, 4), "1E 1E");
}

// A program that prints for ever must not exhaust memory: the buffer keeps
// its newest rows within the budget and drops the oldest.
TEST(ScrollBackBudget, NewestRowsStayWithinTheBudget) {
    CScrollBackBuffer buffer;
    // 256 KiB. Every save of an 80-cell row must leave use within the budget; the limit is checked
    // after each save.
    buffer.setMemoryBudget(256 * 1024);
    Cell cells[80];
    for (int i = 0; i < 200000; ++i) {
        std::string text = "line " + std::to_string(i);
        for (int c = 0; c < 80; ++c)
            cells[c] = Cell{c < static_cast<int>(text.size()) ? uint32_t(text[c]) : 'x', 7};
        buffer.saveCells(cells, 80);
        ASSERT_LE(buffer.memoryUsed(), buffer.memoryBudget());
    }
    ASSERT_GT(buffer.count(), 100);
    // The last row is the newest line, and the rows run on without a gap.
    const CellString& last = *buffer[buffer.count() - 1];
    EXPECT_EQ(last[5].ch, uint32_t('1'));
    EXPECT_EQ(last[10].ch, uint32_t('9'));
    const CellString& first = *buffer[0];
    std::string firstText;
    for (int c = 5; first[c].ch != 'x'; ++c)
        firstText += static_cast<char>(first[c].ch);
    // The oldest kept row must be number 200000 - count, so only rows from the front were dropped
    // and none from the middle.
    EXPECT_EQ(std::stoi(firstText), 200000 - buffer.count());
    buffer.clear();
    EXPECT_EQ(buffer.memoryUsed(), 0u);
}

TEST(ScrollBackBudget, SmallerBudgetDropsTheOldestAtOnce) {
    CScrollBackBuffer buffer;
    Cell cells[40];
    for (Cell& c : cells)
        c = Cell{'y', 7};
    for (int i = 0; i < 1000; ++i)
        buffer.saveCells(cells, 40);
    size_t before = buffer.memoryUsed();
    // Lowering the budget must trim right away, not on the next save. At least 490 of 1000 rows
    // stay, so trimming drops only about as many as needed.
    buffer.setMemoryBudget(before / 2);
    EXPECT_LE(buffer.memoryUsed(), before / 2);
    EXPECT_GE(buffer.count(), 490);
    buffer.removeLast(buffer.count());
    EXPECT_EQ(buffer.memoryUsed(), 0u);
}

} // namespace
