/*
 * Tests CaseTable, which maps a wide character to its capital and returns every other character
 * unchanged. upper is checked against pairs of lower and capital letters and against characters
 * with no capital, including values above 0xFFFF; table() exposes the raw 16-bit entries.
 */
#include "foundation/CaseTable.h"

#include <gtest/gtest.h>

TEST(StringCaseTable, MapsLowercaseLettersToTheirCapitals) {
    const struct {
        wchar_t lower;
        wchar_t upper;
    } pairs[] = {
        {L'a', L'A'},   {L'z', L'Z'},   {0xE9, 0xC9},     {0xFF, 0x178},    {0xB5, 0x39C},
        {0x101, 0x100}, {0x17F, L'S'},  {0x3C9, 0x3A9},   {0x3C2, 0x3A3},   {0x430, 0x410},
        {0x450, 0x400}, {0x561, 0x531}, {0x1E01, 0x1E00}, {0x24D0, 0x24B6},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(p.lower));
        EXPECT_EQ(CaseTable::upper(p.lower), p.upper);
    }
}

TEST(StringCaseTable, LeavesOtherCharactersAlone) {
    const wchar_t same[] = {L'A',   L'0',   L'_',   0xDF,    0xD7,
                            0x2302, 0x7FFF, 0xFF46, 0x10428, static_cast<wchar_t>(0xFFFFFFFF)};
    for (wchar_t c : same) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(c));
        EXPECT_EQ(CaseTable::upper(c), c);
    }
    const uint16_t* table = CaseTable::table();
    EXPECT_EQ(table[0xFF46], 0xFF46); // entries above the folding limit are identity
    // Entry 0 maps to 0, so a string terminator stays a terminator after mapping.
    EXPECT_EQ(table[0], 0);
}
