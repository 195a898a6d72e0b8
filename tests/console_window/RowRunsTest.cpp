// How a row of cells becomes UTF-8 text and attribute runs for one layout.
// Needs no X server.
#include "console/gtk/RowRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Cells from text, with attributes given one letter per cell: a = 0x1B,
// b = 0x1E (same background), c = 0x4F (red background), d = 0x17.
std::vector<Cell> row(const std::u32string& text, const std::string& attributes) {
    std::vector<Cell> cells;
    for (size_t i = 0; i < text.size(); ++i) {
        const char a = attributes[i];
        const uint8_t attr = a == 'a' ? 0x1B : a == 'b' ? 0x1E : a == 'c' ? 0x4F : 0x17;
        cells.push_back(Cell{static_cast<uint32_t>(text[i]), attr});
    }
    return cells;
}

// Runs as "attr:firstCell-endCell/firstByte-endByte".
std::string describe(const RowRuns& runs) {
    std::string out;
    for (const RowRuns::Run& r : runs.runs()) {
        char text[64];
        std::snprintf(text, sizeof text, "%02X:%d-%d/%u-%u ", r.attribute, r.startCell, r.endCell,
                      r.startByte, r.endByte);
        out += text;
    }
    return out;
}

TEST(RowRuns, SpaceJoinsARunWithTheSameBackgroundOnly) {
    struct Case {
        std::u32string text;
        std::string attributes;
        std::string expected;
    };
    const Case cases[] = {
        {U"ab cd", "aaaaa", "1B:0-5/0-5 "},
        // A blank in another foreground but the same background stays in the run.
        {U"ab cd", "aabaa", "1B:0-5/0-5 "},
        // A visible character in another foreground starts a run.
        {U"abxcd", "aabaa", "1B:0-2/0-2 1E:2-3/2-3 1B:3-5/3-5 "},
        // A blank on another background starts a run.
        {U"ab cd", "aacaa", "1B:0-2/0-2 4F:2-3/2-3 1B:3-5/3-5 "},
        {U"  ab", "dbbb", "17:0-2/0-2 1E:2-4/2-4 "},
        {U"x", "c", "4F:0-1/0-1 "},
    };
    RowRuns runs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const std::vector<Cell> cells = row(c.text, c.attributes);
        runs.build(cells.data(), static_cast<int>(cells.size()));
        EXPECT_EQ(describe(runs), c.expected);
    }
}

TEST(RowRuns, ByteRangesFollowTheUtf8LengthOfEachCharacter) {
    RowRuns runs;
    const std::vector<Cell> cells = row(U"a\u00e9\u2551\U0001F600b", "aaccb");
    runs.build(cells.data(), static_cast<int>(cells.size()));
    EXPECT_EQ(runs.text(), "a\u00e9\u2551\U0001F600b");
    EXPECT_EQ(describe(runs), "1B:0-2/0-3 4F:2-4/3-10 1E:4-5/10-11 ");
}

TEST(RowRuns, CharactersPangoCannotTakeAreReplaced) {
    RowRuns runs;
    const Cell cells[] = {{0xD800, 0x07}, {0x110000, 0x07}, {0, 0x07}, {'z', 0x07}};
    runs.build(cells, 4);
    EXPECT_EQ(runs.text(), "\uFFFD\uFFFD z");
}

TEST(RowRuns, EmptyRowHasNoRuns) {
    RowRuns runs;
    runs.build(nullptr, 0);
    EXPECT_TRUE(runs.text().empty());
    EXPECT_TRUE(runs.runs().empty());
}

} // namespace
