/*
 * Tests of update batching and scrolling, checked against the counts of paints, pixel copies and
 * painted cells that the test window keeps. Writes between beginUpdate and endUpdate are held
 * until the outermost endUpdate and then painted once as one rectangle, and unchanged cells cost
 * no paint. A scroll copies pixels and paints only the uncovered rows at once, even inside a
 * batch, and later writes in that batch follow the moved rows.
 */
#include "tests/support/screen/ScreenTest.h"

#include <atomic>
#include <thread>

using test::picture;

namespace {

class BatchedUpdate : public test::ScreenTest {};

class Scrolling : public test::ScreenTest {
protected:
    // Six columns by five rows, with each row holding one repeated letter.
    Scrolling() : ScreenTest(6, 5) {
        const wchar_t* rows[] = {L"aaaaaa", L"bbbbbb", L"cccccc", L"dddddd", L"eeeeee"};
        for (int y = 0; y < 5; ++y)
            console().writeText(0, y, rows[y], 0x07);
        // Resetting after the fill means each test counts only its own paints, copies and cells.
        window().resetCounts();
    }
};

} // namespace

TEST_F(BatchedUpdate, RedrawingAnUnchangedScreenCostsNoPaint) {
    auto drawScreen = [this] {
        console().beginUpdate();
        for (int y = 0; y < 25; ++y)
            console().writeText(0, y, Westring(L"panel line ") + Westring(L"of text"), 0x1B);
        console().endUpdate();
    };
    // The first draw changes cells and is painted once; the two redraws write the same text and
    // attribute, so nothing differs and no paint follows.
    drawScreen();
    EXPECT_EQ(window().paintCount(), 1);
    window().resetCounts();
    drawScreen();
    drawScreen();
    EXPECT_EQ(window().paintCount(), 0);
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(BatchedUpdate, NestedBracketsRepaintTheUnionOnceAtTheOuterEnd) {
    console().beginUpdate();
    console().beginUpdate();
    console().writeText(5, 2, L"ab", 0x1E);
    console().writeText(1, 7, L"c", 0x1E);
    // The inner end only lowers the depth to 1, so the writes are still held.
    console().endUpdate();
    EXPECT_EQ(window().paintCount(), 0);
    EXPECT_EQ(console().updateDepth(), 1u);
    console().endUpdate();
    EXPECT_EQ(window().paintCount(), 1);
    // The two writes cover (5,2)-(6,2) and (1,7), so their bounding rectangle spans columns 1-6
    // and rows 2-7: 6 x 6 = 36 cells, not just the three that changed.
    EXPECT_EQ(window().paintedCellCount(), 6 * 6) << "columns 1-6, rows 2-7";
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(BatchedUpdate, EndWithoutBeginDoesNothing) {
    // At depth 0 a stray end leaves the depth at 0, so the next write is not held.
    console().endUpdate();
    EXPECT_EQ(console().updateDepth(), 0u);
    console().writeText(0, 0, L"x", 0x07);
    EXPECT_EQ(window().paintCount(), 1) << "writes after a stray end still paint at once";
}

TEST_F(BatchedUpdate, BatchWithoutChangesPaintsNothing) {
    console().beginUpdate();
    // These cells already hold blanks in 0x07, so the batch has no change to paint.
    console().writeText(0, 0, L"  ", 0x07);
    console().endUpdate();
    EXPECT_EQ(window().paintCount(), 0);
}

// A progress box draws from its worker while the application thread draws
// too: neither may lose the other's batch depth or changes.
TEST_F(BatchedUpdate, BatchesOnTwoThreadsEndBalancedWithEverythingPainted) {
    std::atomic<int> ready{0};
    // Each thread counts itself in and spins until both have arrived, so their 100000 begin/end
    // pairs overlap.
    auto draw = [this, &ready](int row) {
        ++ready;
        while (ready.load() < 2) {
        }
        for (int i = 0; i < 100000; ++i) {
            console().beginUpdate();
            // Each thread writes only its own row (0 or 1), cycling through the letters a to z.
            console().fillRun(0, row, 4, Cell{static_cast<uint32_t>('a' + i % 26), 0x07});
            console().endUpdate();
        }
    };
    std::thread worker(draw, 1);
    draw(0);
    worker.join();
    // A depth of 0 after 200000 balanced pairs shows that no begin or end was lost between the
    // threads.
    EXPECT_EQ(console().updateDepth(), 0u);
    console().writeText(0, 5, L"x", 0x07);
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(Scrolling, UpMovesRowsAndBlanksTheBottomWithThePixelsCopied) {
    // Columns 1-4 of rows 1-3 move up one line; row 3 of that region is blanked in 0x1E, and the
    // columns outside keep their letters.
    console().scrollUp(1, 1, 4, 3, 1, 0x1E);
    EXPECT_EQ(screenText(), picture(R"(
aaaaaa
bccccb
cddddc
d    d
eeeeee)"));
    EXPECT_EQ(screenAttrs(0, 3, 5, 3), "07 1E 1E 1E 1E 07");
    EXPECT_EQ(window().copyCount(), 1);
    // The region's two moved rows arrive by one pixel copy, so only the four blanked cells of row
    // 3 are painted.
    EXPECT_EQ(window().paintedCellCount(), 4) << "only the uncovered row is drawn";
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(Scrolling, DownMovesRowsAndBlanksTheTop) {
    console().scrollDown(0, 0, 6, 5, 2, 0x70);
    EXPECT_EQ(screenText(), picture(R"(
      
      
aaaaaa
bbbbbb
cccccc)"));
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(Scrolling, ByTheWholeHeightOrMoreBlanksEverything) {
    // A count of 5 is at least the region's height of 2, so both rows are blanked with no copy.
    console().scrollUp(0, 1, 6, 2, 5, 0x07);
    EXPECT_EQ(screenText(0, 0, 5, 3), picture(R"(
aaaaaa
      
      
dddddd)"));
    EXPECT_EQ(window().copyCount(), 0);
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(Scrolling, IsShownAtOnceInsideABatchAndStaysRightAfterIt) {
    console().beginUpdate();
    console().writeText(0, 2, L"XXXXXX", 0x07); // not yet painted when the rows move
    console().scrollUp(0, 0, 6, 5, 1, 0x07);
    // The shown cell already holds row 1's letter while the batch is still open.
    EXPECT_EQ(window().shownCell(0, 0).ch, uint32_t('b')) << "the scroll did not wait";
    console().writeText(0, 4, L"new", 0x07);
    console().endUpdate();
    // The pending XXXXXX written on row 2 moved up with its row.
    EXPECT_EQ(screenText(0, 1, 5, 1), "XXXXXX");
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(Scrolling, InsideABatchTheUncoveredRowIsPaintedOnceWithWhatFillsIt) {
    console().beginUpdate();
    console().scrollUp(0, 0, 6, 5, 1, 0x07);
    console().writeText(0, 4, L"new", 0x07);
    console().endUpdate();
    // Row 4 is painted once with "new", not first as a blank and then again.
    EXPECT_EQ(window().paintedCellCount(), 6);
    EXPECT_EQ(screenText(0, 4, 5, 4), "new   ");
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(Scrolling, HidesTheCursorInsideTheRegionFirst) {
    console().setCursorSize(CConsole::kNormalCursor);
    console().setCursor(2, 2);
    EXPECT_TRUE(console().cursorShown());
    // With the cursor at (2,2) inside the region, it is hidden before the rows are copied.
    console().scrollUp(0, 0, 6, 5, 1, 0x07);
    EXPECT_FALSE(console().cursorShown()) << "the cursor's pixels must not travel with the rows";
}
