/*
 * Drives a 10-column, 4-row CConsole through ScreenTest and checks both its cell grid and the
 * painting it asks of the window. Text writes map control codes to display symbols, clip at the
 * row end and never wrap into the next row. fillRun, writeCells, setAttributes and the area calls
 * work on runs and rectangles under the same clipping. Paint counts show that writes repaint only
 * changed segments while fillArea always repaints. Later tests cover resize, cursor moves, window
 * services and a console without a window.
 */
#include "tests/support/screen/ScreenTest.h"

using test::picture;

namespace {

class Grid : public test::ScreenTest {
protected:
    // gtest builds a new fixture for each test, so each one starts from a fresh 10 by 4 grid.
    Grid() : ScreenTest(10, 4) {}
};

Cell cell(uint32_t ch, uint8_t attr) {
    return Cell{ch, attr};
}

} // namespace

TEST_F(Grid, StartsBlankWhiteOnBlack) {
    EXPECT_EQ(console().columns(), 10);
    EXPECT_EQ(console().rows(), 4);
    EXPECT_EQ(screenText(), picture(R"(
          
          
          
          )"));
    EXPECT_EQ(screenAttrs(0, 0, 2, 0), "07 07 07");
}

TEST_F(Grid, WriteTextMapsControlCharactersForDisplay) {
    // Codes 1–31 become symbols, 127–159 all become 0x2302, and 160 and above, up to 0x10FFFF,
    // pass through unchanged.
    struct Case {
        uint32_t written;
        uint32_t stored;
    } cases[] = {
        {'A', 'A'},    {1, 0x263A},  {9, 0x25CB},      {10, 0x25D9},
        {27, 0x2190},  {31, 0x25BC}, {127, 0x2302},    {128, 0x2302},
        {159, 0x2302}, {160, 160},   {0x263A, 0x263A}, {0x10FFFF, 0x10FFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const wchar_t text[] = {static_cast<wchar_t>(c.written), 0};
        console().writeText(0, 0, text, 0x1E);
        EXPECT_EQ(console().cellAt(0, 0), cell(c.stored, 0x1E));
    }
}

TEST_F(Grid, WriteTextOfTabShowsAWhiteCircle) {
    console().writeText(0, 0, L"A\tB", 0x07);
    EXPECT_EQ(screenText(0, 0, 2, 0), "A○B");
}

TEST_F(Grid, FillRunMapsOnlyTheLowControlCharacters) {
    // fillRun leaves 127 as it is but still maps 9, whereas writeText maps both.
    console().fillRun(0, 0, 2, cell(127, 0x07));
    console().fillRun(2, 0, 2, cell(9, 0x07));
    EXPECT_EQ(console().cellAt(0, 0).ch, 127u);
    EXPECT_EQ(console().cellAt(2, 0).ch, 0x25CBu);
}

TEST_F(Grid, WriteCellsStopsAtTheZeroCellAndTheRowEnd) {
    const Cell run[] = {cell('a', 0x1F), cell(9, 0x2E), cell('c', 0x3D), cell(0, 0), cell('z', 1)};
    // Starting at column 8, 'a' and the mapped tab fill columns 8 and 9 and 'c' is cut off. On row
    // 2 the zero cell stops the run before 'z', so column 3 keeps its attribute 07.
    console().writeCells(8, 1, run);
    console().writeCells(0, 2, run);
    EXPECT_EQ(screenText(0, 1, 9, 2), picture(R"(
        a○
a○c       )"));
    EXPECT_EQ(screenAttrs(0, 2, 3, 2), "1F 2E 3D 07");
}

TEST_F(Grid, WritesAreClippedAtTheRowEnd) {
    // Starting at column 7, only "abc" fits; fillRun at column 8 writes two of its five cells, and
    // setAttributes at column 9 changes one.
    console().writeText(7, 0, L"abcdef", 0x07);
    console().fillRun(8, 1, 5, cell('x', 0x07));
    console().setAttributes(9, 2, 4, 0x4F);
    EXPECT_EQ(screenText(0, 0, 9, 1), picture(R"(
       abc
        xx)"));
    EXPECT_EQ(screenAttrs(8, 2, 9, 2), "07 4F");
    EXPECT_EQ(console().cellAt(0, 1), kBlankCell) << "nothing wrapped into the next row";
}

TEST_F(Grid, WritesOutsideTheGridChangeNothingAndPaintNothing) {
    const std::string before = screenText();
    window().resetCounts();
    // Column 10 and rows 4 and -1 lie outside the grid, and empty text writes nothing, so none of
    // these calls may paint.
    console().writeText(10, 0, L"x", 0x07);
    console().writeText(0, 4, L"x", 0x07);
    console().writeText(0, -1, L"x", 0x07);
    console().fillRun(10, 0, 3, cell('x', 0x07));
    console().setAttributes(0, 7, 3, 0x70);
    console().writeText(0, 0, L"", 0x07);
    EXPECT_EQ(screenText(), before);
    EXPECT_EQ(window().paintCount(), 0);
}

TEST_F(Grid, TextStartingLeftOfTheGridShowsItsVisiblePart) {
    console().writeText(-2, 0, L"abcd", 0x07);
    // Starting two columns to the left, "ab" is dropped and "cd" lands in columns 0 and 1.
    EXPECT_EQ(screenText(0, 0, 2, 0), "cd ");
}

TEST_F(Grid, OnlyChangedWritesRepaintTheirSegment) {
    window().resetCounts();
    // The first write changes four cells and paints them as one segment.
    console().writeText(2, 1, L"same", 0x1B);
    EXPECT_EQ(window().paintCount(), 1);
    EXPECT_EQ(window().paintedCellCount(), 4);
    console().writeText(2, 1, L"same", 0x1B);
    // The same text, the same cell and the same attribute change nothing, so none of these paints.
    console().fillRun(2, 1, 1, cell('s', 0x1B));
    console().setAttributes(2, 1, 4, 0x1B);
    EXPECT_EQ(window().paintCount(), 1) << "unchanged cells cost no painting";
    console().setAttributes(2, 1, 4, 0x1E);
    EXPECT_EQ(window().paintCount(), 2);
    EXPECT_EQ(screenText(0, 1, 9, 1), "  same    ");
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(Grid, ChangingOneCharacterRepaintsTheWholeProcessedSegment) {
    console().writeText(0, 0, L"abcdef", 0x07);
    window().resetCounts();
    // Only the last character differs, yet all six written cells are painted.
    console().writeText(0, 0, L"abcdeF", 0x07);
    EXPECT_EQ(window().paintCount(), 1);
    EXPECT_EQ(window().paintedCellCount(), 6);
}

TEST_F(Grid, FillAreaRepaintsEvenWhenNothingChanged) {
    window().resetCounts();
    console().fillArea(1, 1, 3, 2, 0x07);
    // Two 3 by 2 fills paint six cells each, twelve in all, though the second changes nothing.
    console().fillArea(1, 1, 3, 2, 0x07);
    EXPECT_EQ(window().paintCount(), 2);
    EXPECT_EQ(window().paintedCellCount(), 12);
}

TEST_F(Grid, SaveAndRestoreAreaPutTheCellsBack) {
    console().writeText(0, 0, L"0123456789", 0x1E);
    console().writeText(0, 1, L"abcdefghij", 0x2F);
    // Saved cells are row-major and 3 wide: index 0 is '2' at (2,0) and index 3 is 'c' at (2,1).
    std::unique_ptr<Cell[]> saved = console().saveArea(2, 0, 3, 2);
    EXPECT_EQ(saved[0], cell('2', 0x1E));
    EXPECT_EQ(saved[3], cell('c', 0x2F));
    console().fillArea(0, 0, 10, 2, 0x70);
    console().restoreArea(2, 0, 3, 2, saved.get());
    EXPECT_EQ(screenText(0, 0, 9, 1), picture(R"(
  234     
  cde     )"));
    EXPECT_EQ(screenAttrs(1, 0, 5, 0), "70 1E 1E 1E 70");
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(Grid, AreasReachingPastTheGridAreClipped) {
    console().writeText(8, 3, L"xy", 0x1E);
    // The 4 by 2 area reaches past column 9 and row 3; cells outside the grid are saved as
    // kBlankCell, and restoring them leaves the grid as it should be.
    std::unique_ptr<Cell[]> saved = console().saveArea(8, 3, 4, 2);
    EXPECT_EQ(saved[1], cell('y', 0x1E));
    EXPECT_EQ(saved[2], kBlankCell);
    console().fillArea(8, 3, 4, 2, 0x70);
    console().restoreArea(8, 3, 4, 2, saved.get());
    EXPECT_EQ(screenText(8, 3, 9, 3), "xy");
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(Grid, ReadCellsAppendsTheRectangleRowByRow) {
    console().writeText(0, 0, L"abc", 0x1E);
    console().writeText(0, 1, L"def", 0x2E);
    CellString out(L"old", 0x07);
    // Cells are read row by row; the three "old" cells do not survive, as the length of 4 shows.
    console().readCells(out, 1, 0, 2, 2);
    ASSERT_EQ(out.length(), 4);
    EXPECT_EQ(out[0], cell('b', 0x1E));
    EXPECT_EQ(out[1], cell('c', 0x1E));
    EXPECT_EQ(out[2], cell('e', 0x2E));
    EXPECT_EQ(out[3], cell('f', 0x2E));
}

TEST_F(Grid, ResizeGivesABlankGridOfTheNewSize) {
    console().writeText(0, 0, L"text", 0x1E);
    // Resizing blanks every cell, is reported to the window once and keeps the default font.
    console().resize(132, 50);
    EXPECT_EQ(console().columns(), 132);
    EXPECT_EQ(console().rows(), 50);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 132; ++x)
            ASSERT_EQ(console().cellAt(x, y), kBlankCell) << x << "," << y;
    }
    EXPECT_EQ(window().resizeCount(), 1);
    EXPECT_EQ(console().fontFamily(), "DejaVu Sans Mono");
    EXPECT_EQ(console().fontSize(), 12);
}

TEST_F(Grid, ResizeReplacesTheFontOnlyWhenGiven) {
    // An empty family or a size of 0 leaves that part of the font unchanged.
    console().resize(80, 25, "Monospace", 0);
    EXPECT_EQ(console().fontFamily(), "Monospace");
    EXPECT_EQ(console().fontSize(), 12);
    console().resize(80, 25, "", 14);
    EXPECT_EQ(console().fontFamily(), "Monospace");
    EXPECT_EQ(console().fontSize(), 14);
}

TEST_F(Grid, CursorMovesRepaintTheOldAndNewCellAndRestartTheBlink) {
    console().setBlinkPhase(7);
    window().resetCounts();
    // Moving the cursor repaints the cell it left and the cell it enters, and resets the blink
    // phase from 7 to 0.
    console().setCursor(3, 2);
    EXPECT_EQ(console().cursorColumn(), 3);
    EXPECT_EQ(console().cursorRow(), 2);
    EXPECT_EQ(console().blinkPhase(), 0u);
    EXPECT_EQ(window().paintCount(), 2);
    console().setCursor(3, 2);
    EXPECT_EQ(window().paintCount(), 2) << "no move, no repaint";

    console().setBlinkPhase(7);
    // Changing the cursor size repaints once and resets the blink, and setting the same size again
    // paints nothing.
    console().setCursorSize(CConsole::kNormalCursor);
    EXPECT_EQ(window().paintCount(), 3);
    EXPECT_EQ(console().blinkPhase(), 0u);
    EXPECT_TRUE(console().cursorShown());
    console().setCursorSize(CConsole::kNormalCursor);
    EXPECT_EQ(window().paintCount(), 3);
}

TEST_F(Grid, CursorOutsideTheGridPaintsNothingOutsideIt) {
    console().setCursor(10, 3); // one past the last column, as a terminal leaves it
    console().setCursor(0, 0);
    EXPECT_TRUE(window().showsGrid());
}

TEST_F(Grid, ServicesReachTheWindow) {
    console().setTitle(Westring(L"/home/user"));
    EXPECT_TRUE(window().title().sameAs(L"/home/user"));
    console().setTitle("caf\x82"); // code page 850: 0x82 is e acute
    EXPECT_TRUE(window().title().sameAs(L"caf\u00e9"));
    console().copyToClipboard(Westring(L"clip"));
    EXPECT_TRUE(console().pasteFromClipboard().sameAs(L"clip"));
    console().beep();
    EXPECT_EQ(window().beepCount(), 1);
    console().setIcons({"a.png", "b.svg"});
    EXPECT_EQ(window().icons().size(), 2u);
    console().setCodePage(0);
    // Code page 0 selects the default, 850.
    EXPECT_EQ(console().codePage(), 850u);
}

TEST_F(Grid, ConsoleWithoutAWindowStillKeepsItsGrid) {
    // Without a window, calls still update the grid, the beep goes nowhere and the clipboard reads
    // as empty.
    CConsole bare;
    bare.writeText(0, 0, L"ok", 0x07);
    bare.scrollUp(0, 0, 80, 25, 1, 0x07);
    bare.beep();
    // Scrolling the 80 by 25 area up by one leaves the bottom row, row 24, equal to kBlankCell.
    EXPECT_EQ(bare.cellAt(0, 24), kBlankCell);
    EXPECT_TRUE(bare.pasteFromClipboard().empty());
}
