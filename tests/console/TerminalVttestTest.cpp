#include "tests/console/PtyTerminal.h"
#include "tests/support/screen/HeadlessScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

// The first cursor-movement screen of the VT100 test program, run on a real
// pseudo-terminal: it draws a frame of *'s and +'s around the whole screen
// and a frame of E's in the middle with cursor addressing, index, reverse
// index, next line, scrolling regions and backspaces.
namespace {

bool vttestInstalled() {
    return access("/usr/bin/vttest", X_OK) == 0;
}

// The cell's character, for comparing one cell at a time.
char cellAt(const test::HeadlessScreen& screen, int column, int row) {
    const std::string text = screen.text(column, row, column, row);
    return text.size() == 1 ? text[0] : '?';
}

// What the frame screen must show in cell (column, row) of the 80 x 24
// screen vttest draws on; 0 where any character may stand (the text).
char expectedCell(int column, int row) {
    if (row == 0 || row == 23 || column == 0 || column == 79) return '*';
    if (row == 1 || row == 22 || column == 1 || column == 78) return '+';
    const bool insideE = row >= 8 && row <= 15 && column >= 10 && column <= 69;
    if (!insideE) return ' ';
    if (row == 8 || row == 15 || column == 10 || column == 69) return 'E';
    // One free position inside the E's all round.
    if (row == 9 || row == 14 || column == 11 || column == 68) return ' ';
    return 0;
}

TEST(TerminalVttestTest, CursorMovementFrameIsDrawnCellByCell) {
    if (!vttestInstalled()) GTEST_SKIP() << "vttest is not installed";
    test::HeadlessScreen screen(80, 25);
    test::PtyTerminal vttest(screen.console(), {"/usr/bin/vttest"});
    ASSERT_TRUE(vttest.started());
    auto shows = [&screen](const char* text) {
        return [&screen, text] { return screen.text().find(text) != std::string::npos; };
    };
    ASSERT_TRUE(vttest.settleUntil(shows("Enter choice number"))) << screen.text();
    vttest.type("1\r");
    ASSERT_TRUE(vttest.settleUntil(shows("Push <RETURN>"))) << screen.text();
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 80; ++column) {
            const char expected = expectedCell(column, row);
            if (expected == 0) continue;
            ASSERT_EQ(cellAt(screen, column, row), expected)
                << "column " << column << ", row " << row << "\n"
                << screen.text();
        }
    }
    EXPECT_EQ(screen.text(12, 10, 67, 10),
              "The screen should be cleared,  and have an unbroken bor-");
    EXPECT_EQ(screen.text(12, 13, 67, 13),
              "with  one (1) free position around it.    Push <RETURN> ");
}

} // namespace
