/*
 * Checks CellString, a growable string of cells, each a character and an attribute. It starts in
 * inner room of kLocalCapacity cells and moves to a larger array when needed. The tests cover
 * growth, building from text and slices, appending cell runs that may alias the string itself, and
 * the independence of copies and moves.
 */
#include "console/CellString.h"
#include "foundation/Westring.h"

#include <gtest/gtest.h>

namespace {

std::wstring charsOf(const CellString& s) {
    std::wstring out;
    for (int i = 0; i < s.length(); ++i)
        out += static_cast<wchar_t>(s[i].ch);
    return out;
}

} // namespace

TEST(CellString, GrowsBeyondItsInnerRoomKeepingTheCells) {
    CellString s;
    s.setDefaultAttribute(0x1E);
    EXPECT_EQ(s.capacity(), CellString::kLocalCapacity);
    for (int i = 0; i < 45; ++i)
        s.append(static_cast<wchar_t>('a' + i % 26));
    EXPECT_EQ(s.length(), 45);
    EXPECT_GE(s.capacity(), 45);
    // 44 % 26 is 18, so the last cell holds 's' with the default attribute 0x1E set before the
    // appends.
    EXPECT_EQ(s[44].ch, uint32_t('a' + 44 % 26));
    EXPECT_EQ(s[44].attr, 0x1E);
    EXPECT_EQ(CellString(10).capacity(), CellString::kLocalCapacity);
    // A request for 30 cells gets 30 * 1.5 = 45.
    EXPECT_EQ(CellString(30).capacity(), 45) << "one and a half times the need";
}

TEST(CellString, BuildsFromTextAndParts) {
    CellString s(Westring(L"hello"), 0x2F);
    // Only the first 6 characters, " world", are appended, each with attribute 0x30.
    s.append(L" world, long enough to leave the inner room", 0x30, 6);
    EXPECT_EQ(charsOf(s), L"hello world");
    EXPECT_EQ(s[5].attr, 0x30);
    EXPECT_EQ(charsOf(CellString(s, 6, 100)), L"world");
    EXPECT_EQ(charsOf(CellString::leftOf(s, 4)), L"hell");
    // A negative start is taken as 0 with the length kept, which gives the first two cells.
    EXPECT_EQ(charsOf(CellString(s, -3, 2)), L"he");
    EXPECT_EQ(charsOf(CellString("8-bit", 0x07)), L"8-bit");

    CellString padded(L"ab", 0x1B);
    padded.padTo(5);
    EXPECT_EQ(charsOf(padded), L"ab   ");
    EXPECT_EQ(padded[4].attr, 0x1B);
}

TEST(CellString, AppendsCellRunsIncludingItsOwn) {
    const Cell run[] = {{'x', 1}, {'y', 2}, {0, 0}, {'z', 3}};
    CellString s;
    // The run stops at the zero cell, so 'z' is never appended.
    s.appendCells(run);
    EXPECT_EQ(charsOf(s), L"xy");
    for (int i = 0; i < 5; ++i)
        s.append(s); // the source moves as the array grows
    // Five doublings take 2 cells to 64, with the last cell still ('y', 2).
    EXPECT_EQ(s.length(), 64);
    EXPECT_EQ(s[63], (Cell{'y', 2}));
    // The source is the string's own last two cells, so they must be read before the string is
    // overwritten.
    s.assign(s.cells() + 62, 2);
    EXPECT_EQ(charsOf(s), L"xy");
}

TEST(CellString, CopiesAndMovesAreIndependent) {
    CellString longOne(L"a line longer than twenty cells", 0x07);
    CellString copy(longOne);
    copy[0].ch = 'A';
    EXPECT_EQ(longOne[0].ch, uint32_t('a'));
    CellString moved(std::move(copy));
    EXPECT_EQ(moved[0].ch, uint32_t('A'));
    EXPECT_TRUE(copy.empty());
    CellString shortOne(L"short", 0x07);
    moved = std::move(shortOne);
    EXPECT_EQ(charsOf(moved), L"short");
    moved = longOne;
    EXPECT_EQ(moved, longOne);
}
