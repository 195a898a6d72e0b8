/*
 * Checks scrolling by rows, pages, Home, End and columns in plain, wrapped and hex displays. It
 * covers the wrapped rows of one long line, mixed line ends and files that grow while open. The
 * fixture shows four text rows of 20 columns; top() gives the byte offset of the first line shown,
 * and wrap gives how far into that line the top row starts.
 */
#include "tests/viewer/ViewerFixture.h"

#include <fstream>

namespace viewertest {
namespace {

struct ScrollCase {
    const char* name;
    std::string contents;
    bool wrap;
    bool hex;
    // before and after are the screen text before and after one row down.
    const char* before;
    const char* after;
};

// One row down repaints the one new row (the rest moves by a pixel copy),
// and one row up brings the old picture back the same way.
TEST_F(ViewerTest, OneRowScrollPaintsOneRowInEveryDisplay) {
    // The first line has 18 characters, so it fits in 20 columns and wrapping changes nothing.
    const std::string lines = "first line is long\nb\nc\nd\ne\nf\n";
    const ScrollCase cases[] = {
        {"text", lines, false, false, "first line is long\nb\nc\nd", "b\nc\nd\ne"},
        {"wrapped", lines, true, false, "first line is long\nb\nc\nd", "b\nc\nd\ne"},
        {"hex", std::string(80, 'x'), false, true,
         "00000000 78 78 78 78\n00000010 78 78 78 78\n00000020 78 78 78 78\n00000030 78 78 78 78",
         "00000010 78 78 78 78\n00000020 78 78 78 78\n00000030 78 78 78 78\n00000040 78 78 78 78"},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.contents, c.wrap);
        if (c.hex) viewer->toggleHex();
        EXPECT_EQ(text(), c.before);
        // Counts are reset so that only this scroll's own painting is counted; kColumns cells is
        // exactly one row.
        window().resetCounts();
        viewer->scrollDown();
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(window().paintedCellCount(), kColumns);
        EXPECT_EQ(window().copyCount(), 1);
        window().resetCounts();
        viewer->scrollUp();
        EXPECT_EQ(text(), c.before);
        if (!c.hex) {
            // Hex scrolls back to the start by redrawing.
            EXPECT_EQ(window().paintedCellCount(), kColumns);
        }
    }
}

TEST_F(ViewerTest, WrappedScrollingStepsThroughTheRowsOfALongLine) {
    // The 45 characters wrap into rows of 20, 20 and 5, so two rows down the top is the long line
    // at character 20.
    open("a\n" + std::string(45, 'x') + "\nz\ny\nw\n", true);
    keys({kbDown, kbDown});
    EXPECT_EQ(text(), picture(R"(
xxxxxxxxxxxxxxxxxxxx
xxxxx
z
y)"));
    EXPECT_EQ(viewer->top().wrap, 20);
    keys({kbUp, kbUp, kbUp});
    EXPECT_EQ(viewer->top().line, 0);
    EXPECT_EQ(viewer->top().wrap, 0);
}

TEST_F(ViewerTest, PageUpEntersAWrappedLongLineAtItsLastRow) {
    open(std::string(50, 'x') + "\n" + numberedLines(8), true);
    keys({kbPgDn, kbPgDn});
    ASSERT_EQ(text(), "line 4\nline 5\nline 6\nline 7");
    keys({kbPgUp});
    EXPECT_EQ(text(), "line 1\nline 2\nline 3\nline 4");
    // From line 2, three rows up are line 1 and the long line's last two.
    keys({kbDown, kbPgUp});
    EXPECT_EQ(text(), picture(R"(
xxxxxxxxxxxxxxxxxxxx
xxxxxxxxxx
line 1
line 2)"));
    EXPECT_EQ(viewer->top().wrap, 20);
    keys({kbDown, kbUp, kbUp});
    EXPECT_EQ(text().substr(0, 20), std::string(20, 'x'));
    EXPECT_EQ(viewer->top().wrap, 0);
}

TEST_F(ViewerTest, PagesHomeAndEnd) {
    open(numberedLines(10));
    keys({kbPgDn});
    EXPECT_EQ(text(), "line 4\nline 5\nline 6\nline 7");
    keys({kbEnd});
    EXPECT_EQ(text(), "line 7\nline 8\nline 9\nline 10");
    EXPECT_TRUE(viewer->endOnScreen());
    keys({kbPgDn, kbDown});
    EXPECT_EQ(text(), "line 7\nline 8\nline 9\nline 10");
    keys({kbHome});
    EXPECT_EQ(text(), "line 1\nline 2\nline 3\nline 4");
    keys({kbUp, kbPgUp});
    EXPECT_EQ(viewer->top().line, 0);
}

TEST_F(ViewerTest, HorizontalOffsetMovesByFourAndForty) {
    open("0123456789abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ\n");
    keys({kbRight});
    EXPECT_EQ(text().substr(0, text().find('\n')), "456789abcdefghijklm»");
    keys({kbCtrlRight});
    // Ctrl-Right adds 40 to 4; offset 44 is the '8' of the second run of digits.
    EXPECT_EQ(viewer->horizontalOffset(), 44);
    EXPECT_EQ(text().substr(0, 12), "89ABCDEFGHIJ");
    keys({kbCtrlLeft, kbCtrlLeft, kbLeft});
    // Ctrl-Left from 4 ends at 0, not below it, and Left then does nothing.
    EXPECT_EQ(viewer->horizontalOffset(), 0);
}

TEST_F(ViewerTest, LineEndsOfEveryKindSplitLinesBothWays) {
    open("a\r\nb\rc\n\rd\n\ne\n");
    // The LF then CR after c count as one line end, giving six lines: a, b, c, d, an empty one and
    // e.
    EXPECT_EQ(text(), "a\nb\nc\nd");
    // Down stops once the last line is on the screen.
    keys({kbDown, kbDown, kbDown, kbDown});
    EXPECT_EQ(text(), "c\nd\n\ne");
    keys({kbUp, kbUp, kbUp, kbUp});
    EXPECT_EQ(text(), "a\nb\nc\nd");
}

TEST_F(ViewerTest, AGrowingFileShowsItsNewEndOnEnd) {
    open(numberedLines(3));
    EXPECT_TRUE(viewer->endOnScreen());
    {
        std::ofstream out(path, std::ios::app);
        out << "line 4\nline 5\nline 6\n";
    }
    keys({kbEnd});
    EXPECT_EQ(text(), "line 3\nline 4\nline 5\nline 6");
    // Three lines of seven bytes plus three more make 42.
    EXPECT_EQ(viewer->size(), 42);
}

TEST_F(ViewerTest, PageDownAtTheEndShowsWhatWasAppended) {
    open("line 1\n");
    {
        std::ofstream out(path, std::ios::app);
        out << "line 2\n";
    }
    keys({kbPgDn});
    // Both lines show, and the two rows below stay empty.
    EXPECT_EQ(text(), "line 1\nline 2\n\n");
}

} // namespace
} // namespace viewertest
