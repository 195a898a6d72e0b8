/*
 * Tests conversion between single-byte code pages and wide text: decoding, encoding, unknown code
 * pages, and byte translation tables between two code pages.
 */
#include "foundation/CodePage.h"

#include <gtest/gtest.h>

#include <string>

TEST(CodePage, DecodesOneCharacterPerByte) {
    Westring out;
    EXPECT_TRUE(CodePage::toWide(850, "a\x82\x9C", 3, out)); // é and £ in CP850
    EXPECT_EQ(std::wstring(out.c_str()), std::wstring(L"a\xE9\xA3"));
    EXPECT_TRUE(CodePage::toWide(1251, Estring("\xC0\xFF"), out));
    EXPECT_EQ(std::wstring(out.c_str()), std::wstring(L"\x410\x44F"));
}

TEST(CodePage, RejectedByteBecomesHouseSignAndMarksUnclean) {
    // 0x81 is undefined in CP1252.
    Westring out;
    // Decoding goes on past a rejected byte and returns false. Every byte still yields one
    // character, with kReplacement for each rejected byte, so 100 bytes give 100 characters.
    EXPECT_FALSE(CodePage::toWide(1252,
                                  "a\x81"
                                  "b\x80",
                                  4, out));
    EXPECT_EQ(std::wstring(out.c_str()), std::wstring(L"a\x2302"
                                                      L"b\x20AC"));
    std::string many(100, '\x81');
    EXPECT_FALSE(CodePage::toWide(1252, many.data(), 100, out));
    EXPECT_EQ(out.length(), 100);
    EXPECT_EQ(out[99], CodePage::kReplacement);
}

TEST(CodePage, UnknownCodePageFails) {
    Westring out(L"old");
    // An unknown code page empties the output, so no old text survives a failed call.
    EXPECT_FALSE(CodePage::toWide(99999, "abc", 3, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(CodePage::fromWide(99999, Westring(L"abc")).empty());
}

TEST(CodePage, EncodesWideTextAndMarksMissingCharacters) {
    EXPECT_STREQ(CodePage::fromWide(850, Westring(L"a\xE9\xA3")).c_str(), "a\x82\x9C");
    // The euro sign does not exist in CP850; Cyrillic does not exist in CP1252.
    EXPECT_STREQ(CodePage::fromWide(850, Westring(L"x\x20AC"
                                                  L"y"))
                     .c_str(),
                 "x?y");
    EXPECT_STREQ(CodePage::fromWide(1252, Westring(L"\x416\x416")).c_str(), "??");
    EXPECT_TRUE(CodePage::fromWide(1252, Westring()).empty());
}

TEST(CodePage, TranslationTableMapsEachByteAcrossCodePages) {
    unsigned char table[256];
    ASSERT_TRUE(CodePage::translationTable(850, 1252, table));
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table['A'], 'A');
    EXPECT_EQ(table[0x82], 0xE9); // é
    EXPECT_EQ(table[0x9C], 0xA3); // £
    EXPECT_EQ(table[0xB0], 0xB0); // a box drawing character: not in CP1252, kept
    // The failed call leaves an identity table, overwriting the mapping filled just before.
    ASSERT_FALSE(CodePage::translationTable(850, 99999, table));
    for (int b = 0; b < 256; ++b)
        ASSERT_EQ(table[b], b);
}
