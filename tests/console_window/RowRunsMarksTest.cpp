// The user screen's cell marks in the text a row becomes: underlined cells
// keep their character, and a two-cell character leaves two blanks in the
// layout and is listed to be drawn across both cells. Needs no X server.
#include "console/gtk/RowRuns.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RowRunsMarks, TwoCellCharactersAreDrawnApartAndUnderlineKeepsTheText) {
    const std::vector<Cell> cells = {
        {'a' | kCellUnderline, 0x07},    {0x65E5, 0x1E},
        {kCellContinuation, 0x1E},       {' ' | kCellUnderline, 0x07},
        {0x672C | kCellUnderline, 0x07}, {kCellContinuation | kCellUnderline, 0x07},
        {kCellContinuation, 0x07},
    };
    RowRuns runs;
    runs.build(cells.data(), static_cast<int>(cells.size()));
    // A lone continuation (its character overwritten) is a blank too.
    EXPECT_EQ(runs.text(), "a      ");
    ASSERT_EQ(runs.twoCellCharacters().size(), 2u);
    EXPECT_EQ(runs.twoCellCharacters()[0].cell, 1);
    EXPECT_EQ(runs.twoCellCharacters()[0].ch, 0x65E5u);
    EXPECT_EQ(runs.twoCellCharacters()[0].attribute, 0x1E);
    EXPECT_EQ(runs.twoCellCharacters()[1].cell, 4);
    EXPECT_EQ(runs.twoCellCharacters()[1].ch, 0x672Cu);
}

} // namespace
