/*
 * Checks what the viewer paints for plain, wrapped and hex displays, the title row, tabs, control
 * bytes and an empty file. The default fixture shows four text rows of 20 columns under a title
 * row, and WideViewerTest widens it to 80 columns.
 */
#include "tests/viewer/ViewerFixture.h"

#include "console/ColourClasses.h"

namespace viewertest {
namespace {

// Six lines, 50 bytes in all; the third is longer than 20 columns.
const char* const kLines = "one\ntwo\tt\nthree is a long line here\nfour\nfive\nsix\n";

TEST_F(ViewerTest, TextDisplayCutsLongLinesWithTheOverflowMark) {
    open(kLines);
    EXPECT_EQ(text(), picture(R"(
one
two     t
three is a long lin»
four)"));
    // The mark keeps the text background and takes the tagged foreground.
    const uint8_t mark = (colours[ccFileViewer] & 0xF0) | (colours[ccTagged] & 0x0F);
    // Column 19 is the last of 20, and row 3 holds the third line because row 0 is the title.
    EXPECT_EQ(console().cellAt(19, 3).attr, mark);
}

class WideViewerTest : public ViewerTest {
protected:
    WideViewerTest() : ViewerTest(80, 6) {}
};

TEST_F(WideViewerTest, TitleShowsNameEncodingAndHowFarTheScreenReaches) {
    open(kLines);
    const std::string title = screenRow(0);
    EXPECT_EQ(title.substr(0, 6), "View: ");
    EXPECT_NE(title.find(path.substr(path.size() - 8)), std::string::npos);
    // Columns 65 to 72 hold the encoding, and 73 onward the percentage.
    EXPECT_EQ(title.substr(65, 8), "UTF-8   ");
    // Four of six lines shown: the end is 41 bytes of 50.
    EXPECT_EQ(title.substr(73), " 82.00%");
    viewer->goEnd();
    viewer->drawTitle();
    EXPECT_EQ(screenRow(0).substr(73), "100.00%");
}

TEST_F(ViewerTest, WrappedDisplayContinuesLongLinesOnTheNextRows) {
    open(kLines, true);
    EXPECT_EQ(text(), picture(R"(
one
two     t
three is a long line
 here)"));
}

TEST_F(WideViewerTest, HexDisplayShowsOffsetsBytesAndCharacters) {
    open(std::string("ABCDEFGHIJKLMNOPQ\0\x01", 19));
    viewer->toggleHex();
    EXPECT_EQ(text(), picture(R"(
00000000 41 42 43 44 │ 45 46 47 48 │ 49 4A 4B 4C │ 4D 4E 4F 50  ABCDEFGHIJKLMNOP
00000010 51 00 01                                               Q.☺

)"));
}

TEST_F(WideViewerTest, HexRowsFollowTheTopAfterRight) {
    open(std::string(40, 'x'));
    viewer->toggleHex();
    // Each shift here moves the row starts by one byte: two give offset 2, and one back gives 1.
    viewer->shift(4);
    viewer->shift(4);
    EXPECT_EQ(screenText(0, 1, 8, 3), picture(R"(
00000002 
00000012 
00000022 )"));
    viewer->shift(-4);
    EXPECT_EQ(screenText(0, 1, 8, 1), "00000001 ");
}

TEST_F(ViewerTest, TabsFollowTheTabWidthAndBellAndBackspaceShowAsSpaces) {
    open("a\tb\x07\x08" "c\n");
    viewer->setTabWidth(4);
    // With width 4 the tab takes a to column 4, then comes b, then one space each for the bell and
    // the backspace: a, three spaces, b, two spaces, c.
    EXPECT_EQ(text().substr(0, 8), "a   b  c");
}

TEST_F(ViewerTest, NulDoesNotEndTheLine) {
    // A NUL makes the file 8-bit text, whose table shows it as ".".
    open(std::string("a\0b\n", 4));
    EXPECT_EQ(text(), "a.b\n\n\n");
}

TEST_F(WideViewerTest, EmptyFileShowsAnEmptyScreenAtTheEnd) {
    open("");
    EXPECT_EQ(text(), "\n\n\n");
    EXPECT_EQ(screenRow(0).substr(73), "100.00%");
    EXPECT_TRUE(viewer->endOnScreen());
    keys({kbEnd, kbPgDn, kbDown});
    EXPECT_EQ(viewer->top().line, 0);
}

} // namespace
} // namespace viewertest
