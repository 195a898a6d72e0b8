/*
 * Tests of Win, a rectangle on the console that saves the cells it covers, optionally with a frame
 * and a shadow, and puts them back when it is hidden or destroyed. The WinTest fixture fills the
 * 80 x 25 screen with a diagonal letter pattern in column-dependent attributes and records its
 * text and attributes, so each test can check that every cell comes back. SmallWin gives a 12 x 6
 * screen for small picture comparisons. Drawing inside a window is relative to its origin, which a
 * frame moves one cell in.
 */
#include "console/Win.h"
#include "tests/support/screen/ScreenTest.h"

#include <cstdio>
#include <cstring>
#include <string>

using test::picture;

namespace {

// An 80 x 25 screen covered with a pattern, so that saved and restored cells
// and shadow colours are visible.
class WinTest : public test::ScreenTest {
protected:
    WinTest() {
        for (int y = 0; y < console().rows(); ++y) {
            for (int x = 0; x < console().columns(); ++x) {
                // The letter depends on x + y, so for example (3,4) holds 'h'; the attribute has a
                // blue background and a foreground that cycles with the column.
                const wchar_t ch[] = {static_cast<wchar_t>('a' + (x + y) % 26), 0};
                console().writeText(x, y, ch, static_cast<uint8_t>(0x10 + (x % 16)));
            }
        }
        // These snapshots are taken after the pattern is drawn, so they are what every window must
        // restore.
        m_before = screenText();
        m_beforeAttrs = screenAttrs(0, 0, 79, 24);
    }

    void expectScreenAsBefore() {
        EXPECT_EQ(screenText(), m_before);
        EXPECT_EQ(screenAttrs(0, 0, 79, 24), m_beforeAttrs);
    }

    // The attribute the pattern gives column x, as screenAttrs shows it.
    static std::string patternAttr(int x) {
        char hex[4];
        // For example, x = 21 gives 0x10 + 5 = 0x15, shown as "15".
        std::snprintf(hex, sizeof hex, "%02X", 0x10 + x % 16);
        return hex;
    }

    std::string m_before;
    std::string m_beforeAttrs;
};

class SmallWin : public test::ScreenTest {
protected:
    SmallWin() : ScreenTest(12, 6) {}
};

} // namespace

// With a negative left or top, right and bottom are read as a width and a height. Left -1 centres
// horizontally: (80 - 40) / 2 = 20, and the right edge is 20 + 40 - 1 = 59. Top -2 centres
// vertically: (25 - 10) / 2 = 7. Top -1 places the window against the bottom: 25 - 5 = 20. Top -3
// places it a third down: (25 - 4) / 3 = 7.
TEST_F(WinTest, NegativePositionsCentreAndPlaceTheWindow) {
    struct Case {
        int left, top, right, bottom;
        int expectLeft, expectTop, expectRight, expectBottom;
    } cases[] = {
        {-1, -2, 40, 10, 20, 7, 59, 16}, // centred both ways
        {-1, -1, 10, 5, 35, 20, 44, 24}, // at the bottom
        {-1, -3, 10, 4, 35, 7, 44, 10},  // a third down
        {3, 4, 20, 9, 3, 4, 20, 9},      // as given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left << "," << c.top);
        // Each window is destroyed at the end of its iteration, which restores the pattern for the
        // next case.
        Win win(c.left, c.top, c.right, c.bottom, 0x70);
        EXPECT_EQ(win.left(), c.expectLeft);
        EXPECT_EQ(win.top(), c.expectTop);
        EXPECT_EQ(win.right(), c.expectRight);
        EXPECT_EQ(win.bottom(), c.expectBottom);
    }
    expectScreenAsBefore();
}

TEST_F(SmallWin, FramedWindowDrawsADoubleFrameAndWritesInside) {
    // The frame is drawn on the outer edge from (1,1) to (8,3), so the inside origin is (2,2) and
    // "Hi" is written there.
    Win win(1, 1, 8, 3, 0x70, 0x7F, true);
    win.writeText(0, 0, Westring(L"Hi"));
    EXPECT_EQ(win.originX(), 2);
    EXPECT_EQ(win.originY(), 2);
    // writeX is relative to the origin: 0 plus the two letters of "Hi".
    EXPECT_EQ(win.writeX(), 2);
    EXPECT_EQ(screenText(0, 0, 9, 4), picture(R"(
          
 ╔══════╗ 
 ║Hi    ║ 
 ╚══════╝ 
          )"));
    // The frame cell takes the frame attribute 0x7F, and the inside takes 0x70.
    EXPECT_EQ(screenAttrs(1, 2, 4, 2), "7F 70 70 70");
}

TEST_F(WinTest, ShadowDarkensTheCellsBelowAndRightKeepingTheirCharacters) {
    console().fillArea(0, 0, 80, 25, 0x1C);  // foreground 12 (bright red) on blue
    console().fillArea(10, 5, 20, 10, 0x13); // foreground 3 (cyan) on blue
    {
        // The shadow falls on the two columns to the right, from row 1 down, and on the row below,
        // from column 2 onward. On row 5, columns 10-11 lie in the 0x13 area, so they turn 08
        // while the rest turn 04.
        Win win(0, 0, 9, 4, 0x70, 0x70);
        ASSERT_TRUE(win.hasShadow());
        EXPECT_EQ(screenAttrs(10, 1, 11, 1), "04 04") << "12 loses its bright bit, on black";
        EXPECT_EQ(screenAttrs(0, 5, 11, 5), "1C 1C 04 04 04 04 04 04 04 04 08 08");
        EXPECT_EQ(screenAttrs(10, 0, 11, 0), "1C 1C") << "the top row casts no shadow";
    }
    {
        // This shadow covers columns 20-21 of rows 6-10, which lie entirely in the 0x13 area.
        Win win(10, 5, 19, 9, 0x70, 0x70);
        EXPECT_EQ(screenAttrs(20, 6, 21, 6), "08 08") << "dark colours become dark grey";
        // Darkening 08 a second time would clear its bright bit, so a value of 08 here shows the
        // corner was darkened once.
        EXPECT_EQ(screenAttrs(21, 10, 21, 10), "08") << "the corner is darkened once";
    }
    // Both windows are gone, so row 5 holds its fill attributes again.
    EXPECT_EQ(screenAttrs(0, 5, 11, 5), "1C 1C 1C 1C 1C 1C 1C 1C 1C 1C 13 13");
}

TEST_F(WinTest, NoShadowWithoutRoomSettingFrameOrWhenRefused) {
    struct Case {
        const char* why;
        int left, top, right, bottom, frame;
        bool noShadow;
        bool shadowsSetting;
    } cases[] = {
        {"touches the last row", 0, 20, 10, 24, 0x70, false, true},
        {"touches the second last column", 60, 0, 78, 5, 0x70, false, true},
        {"no frame", 0, 0, 10, 5, -1, false, true},
        {"refused", 0, 0, 10, 5, 0x70, true, true},
        {"setting off", 0, 0, 10, 5, 0x70, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // setShadows is a static setting that holds for every later window; it is set back to true
        // below so later tests start with shadows on.
        Win::setShadows(c.shadowsSetting);
        {
            Win win(c.left, c.top, c.right, c.bottom, 0x70, c.frame, c.noShadow);
            EXPECT_FALSE(win.hasShadow());
            // Nothing outside the window was touched.
            EXPECT_EQ(screenAttrs(c.right + 1, c.top + 1, c.right + 1, c.top + 1),
                      patternAttr(c.right + 1));
        }
        expectScreenAsBefore();
    }
    Win::setShadows(true);
    Win win(0, 0, 10, 5, 0x70, 0x70);
    EXPECT_TRUE(win.hasShadow());
}

TEST_F(WinTest, StackedWindowsUnstackToTheOriginalScreen) {
    // The windows overlap, so destroying the newest first must bring back the first window's
    // screen, and then the pattern.
    auto first = std::make_unique<Win>(5, 3, 40, 15, 0x70, 0x7F);
    first->writeText(1, 1, Westring(L"first window"));
    const std::string withFirst = screenText();
    auto second = std::make_unique<Win>(20, 8, 60, 20, 0x4F, 0x4F);
    second->writeText(0, 0, Westring(L"second window"));
    // The second window's frame moves its origin to (21,9).
    EXPECT_EQ(screenText(21, 9, 33, 9), "second window");
    second.reset();
    EXPECT_EQ(screenText(), withFirst);
    first.reset();
    expectScreenAsBefore();
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(WinTest, HiddenWindowShowsWhatItCoversUntilShownAgain) {
    Win win(10, 5, 30, 12, 0x70, 0x7F);
    win.writeText(0, 0, Westring(L"content"));
    const std::string shown = screenText();
    win.setHidden(true);
    EXPECT_TRUE(win.isHidden());
    // Hiding a window puts back the cells it covers, hiding it again changes nothing, and showing
    // it again redraws its saved content.
    expectScreenAsBefore();
    win.setHidden(true);
    expectScreenAsBefore();
    win.setHidden(false);
    EXPECT_EQ(screenText(), shown);
    win.setHidden(true);
    // Destroying a hidden window leaves the screen alone.
}

TEST_F(WinTest, NegativeAttributeLeavesTheScreenUnderTheWindow) {
    {
        // With attribute -1 nothing is drawn, so the pattern stays visible; the write goes on top
        // of it, and (1,0) keeps the pattern's 'b'.
        Win win(0, 0, 79, 24, -1);
        EXPECT_EQ(screenText(), m_before);
        win.writeText(0, 0, Westring(L"X"), 0x4F);
        EXPECT_EQ(screenText(0, 0, 1, 0), "Xb");
    }
    // Destroying the window restores the cell the X overwrote.
    expectScreenAsBefore();
}

TEST_F(SmallWin, WriteCentredCentresOnTheInside) {
    // The inside is 10 wide, so "abcd" starts after (10 - 4) / 2 = 3 blanks. Row -1 writes on the
    // top frame line, where " T " starts (10 - 3) / 2 = 3 cells in.
    Win framed(0, 0, 11, 3, 0x70, 0x70, true); // inside 10 wide
    framed.writeCentred(0, Westring(L"abcd"));
    framed.writeCentred(-1, Westring(L" T "));
    EXPECT_EQ(screenText(0, 0, 11, 1), picture(R"(
╔═══ T ════╗
║   abcd   ║)"));
    Win plain(0, 4, 6, 5, 0x07); // 7 wide
    plain.writeCentred(0, Westring(L"ab"));
    // Centring in a width of 7 gives (7 - 2) / 2 = 2 leading blanks.
    EXPECT_EQ(screenText(0, 4, 6, 4), "  ab   ");
}

TEST_F(SmallWin, WriteWithHotKeysColoursTheFirstMatchingLetter) {
    struct Case {
        const char* text;
        const char* keys;
        uint8_t attribute;
        const char* attrs;
    } cases[] = {
        {"Cancel", "c", 0x30, "3E 30 30 30 30 30"},  // upper case first
        {"Cancel", "n", 0x30, "30 30 3E 30 30 30"},  // then lower case
        {"Cancel", "xa", 0x3E, "3E 3F 3E 3E 3E 3E"}, // 14 becomes 15
        {"Cancel", "l", 0x70, "70 70 70 70 70 71"},  // on grey: bit 0 flipped
        {"Retry", "tR", 0x1B, "1E 1B 1E 1B 1B"},
    };
    // This window has no frame and the same window serves every case, so each case overwrites the
    // screen from (1,2) onward.
    Win win(0, 0, 11, 5, 0x07);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " " << c.keys);
        const int length = static_cast<int>(std::strlen(c.text));
        win.writeWithHotKeys(1, 2, c.text, c.keys, c.attribute);
        EXPECT_EQ(screenText(1, 2, length, 2), c.text);
        EXPECT_EQ(screenAttrs(1, 2, length, 2), c.attrs);
    }
}

TEST_F(SmallWin, WriteWrappedBreaksAtSpacesWithinTheWindow) {
    Win win(0, 0, 11, 5, 0x07, 0x07, true); // inside 10 x 4
    // The text starts at inside column 2. "three" would not fit after "one two", so it starts a
    // new line, and a word longer than a line is split across lines. The return value is the
    // number of rows filled.
    EXPECT_EQ(win.writeWrapped(2, 0, Westring(L"one two   three fourteenletters x")), 4);
    EXPECT_EQ(screenText(1, 1, 10, 4), picture(R"(
  one two 
three     
fourteenl 
etters x  )"));
}

TEST_F(SmallWin, WriteWrappedStopsAtTheLastRow) {
    Win win(0, 0, 5, 1, 0x07); // 6 x 2, no frame
    // Only two rows fit, so "ee" is dropped and the screen row below the window stays blank.
    EXPECT_EQ(win.writeWrapped(0, 0, Westring(L"aa bb cc dd ee")), 2);
    EXPECT_EQ(screenText(0, 0, 5, 2), picture(R"(
aa bb 
cc dd 
      )"));
}

TEST_F(SmallWin, ClearAndScrollWorkOnTheInside) {
    Win win(0, 0, 11, 5, 0x1E, 0x1F, true);
    for (int y = 0; y < 4; ++y)
        win.writeText(0, y, Westring(L"row") + Westring(std::to_wstring(y).c_str()));
    // The region is in inside coordinates; a positive count scrolls up and a negative one scrolls
    // down.
    win.scroll(0, 0, 10, 4, 1);
    EXPECT_EQ(screenText(1, 1, 4, 4), picture(R"(
row1
row2
row3
    )"));
    win.scroll(0, 0, 10, 4, -2);
    EXPECT_EQ(screenText(1, 1, 4, 4), picture(R"(
    
    
row1
row2)"));
    win.clear(3, 0);
    win.clear(0, 3);
    EXPECT_EQ(screenText(1, 1, 4, 4), picture(R"(
    
    
row1
    )"));
    win.writeText(0, 2, Westring(L"ro"));
    // Clearing runs from the write position after "ro" (inside column 2) to the inside's right
    // edge, in attribute 0x4F.
    win.clearToEndOfLine(0x4F);
    EXPECT_EQ(screenText(1, 3, 10, 3), "ro        ");
    EXPECT_EQ(screenAttrs(2, 3, 4, 3), "1E 4F 4F");
    EXPECT_EQ(screenAttrs(10, 3, 11, 3), "4F 1F") << "the frame stays";
    win.clearAll();
    EXPECT_EQ(screenText(1, 3, 10, 3), "          ");
}

TEST_F(SmallWin, SetCursorMovesTheConsoleCursorRelativeToTheOrigin) {
    // The frame puts the origin at (3,2), so setCursor(3,1) puts the console cursor at (6,3).
    Win win(2, 1, 9, 4, 0x07, 0x07, true);
    win.setCursor(3, 1);
    EXPECT_EQ(console().cursorColumn(), 6);
    EXPECT_EQ(console().cursorRow(), 3);
    win.write8("\x82t\x82", 0x07); // code page 850
    EXPECT_EQ(screenText(6, 3, 8, 3), "\u00e9t\u00e9");
    // The three written characters advance writeX from 3 to 6, relative to the origin.
    EXPECT_EQ(win.writeX(), 6);
}

TEST_F(SmallWin, WritesCellsAsTheyAre) {
    Win win(1, 1, 10, 4, 0x07, 0x07, true);
    CellString cells(L"ab", 0x1E);
    cells.append(Cell{'c', 0x4F});
    // The CellString gives "ab" the attribute 0x1E, while the appended 'c' keeps its own 0x4F;
    // with the origin at (2,2), the string starts at column 3.
    win.writeCellString(1, 0, cells);
    // The {0, 0} cell ends the run, so only x and y are written, each with its own attribute.
    const Cell run[] = {{'x', 0x70}, {'y', 0x71}, {0, 0}};
    win.writeCells(0, 1, run);
    EXPECT_EQ(screenText(2, 2, 5, 3), picture(R"(
 abc
xy  )"));
    EXPECT_EQ(screenAttrs(3, 2, 5, 2), "1E 1E 4F");
    EXPECT_EQ(screenAttrs(2, 3, 3, 3), "70 71");
}
