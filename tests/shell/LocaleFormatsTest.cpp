/*
 * Tests LocaleFormats: how a strftime-style date format is reduced to a field order and a
 * separator, the values refresh() takes from the C locale, thousands grouping, and formatting of
 * dates packed into 16 bits.
 */
#include "shell/LocaleFormats.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

// %F and %D count as their expanded forms, %e counts as a day, and the O and E modifiers are
// skipped. A format with no separator gives '/'.
TEST(LocaleFormats, DateFormatGivesOrderAndSeparator) {
    struct {
        const char* format;
        int order;
        wchar_t separator;
    } cases[] = {
        {"%m/%d/%y", LocaleFormats::kMonthDayYear, L'/'},
        {"%d.%m.%Y", LocaleFormats::kDayMonthYear, L'.'},
        {"%Y-%m-%d", LocaleFormats::kYearMonthDay, L'-'},
        {"%F", LocaleFormats::kYearMonthDay, L'-'},
        {"%D", LocaleFormats::kMonthDayYear, L'/'},
        {"%e/%m/%Y", LocaleFormats::kDayMonthYear, L'/'},
        {"%Od-%Om-%Ey", LocaleFormats::kDayMonthYear, L'-'},
        {"%y%m%d", LocaleFormats::kYearMonthDay, L'/'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The starting values differ from every expected result, so each check proves
        // parseDateFormat wrote the output.
        int order = -1;
        wchar_t separator = 0;
        LocaleFormats::parseDateFormat(c.format, order, separator);
        EXPECT_EQ(c.order, order);
        EXPECT_EQ(c.separator, separator);
    }
}

TEST(LocaleFormats, CLocaleGivesCommaAndMonthDayYear) {
    // setlocale may overwrite the string it returns on the next call, so the old name is copied
    // first.
    std::string saved = setlocale(LC_ALL, nullptr);
    setlocale(LC_ALL, "C");
    LocaleFormats formats;
    // Values no locale gives, so refresh() must replace every one of them.
    formats.set(L'x', LocaleFormats::kYearMonthDay, L'x');
    formats.refresh();
    setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(L',', formats.thousandsSeparator());
    EXPECT_EQ(LocaleFormats::kMonthDayYear, formats.dateOrder());
    EXPECT_EQ(L'/', formats.dateSeparator());
}

TEST(LocaleFormats, GroupsDigitsInThrees) {
    LocaleFormats formats;
    formats.set(L',', LocaleFormats::kMonthDayYear, L'/');
    EXPECT_TRUE(formats.groupDigits(0).sameAs(L"0"));
    EXPECT_TRUE(formats.groupDigits(999).sameAs(L"999"));
    EXPECT_TRUE(formats.groupDigits(1000).sameAs(L"1,000"));
    EXPECT_TRUE(formats.groupDigits(1234567).sameAs(L"1,234,567"));
    // The largest 64-bit value checks that grouping holds up to 20 digits.
    EXPECT_TRUE(formats.groupDigits(18446744073709551615ull).sameAs(L"18,446,744,073,709,551,615"));
    formats.set(L'.', LocaleFormats::kDayMonthYear, L'.');
    EXPECT_TRUE(formats.groupDigits(123456).sameAs(L"123.456"));
}

TEST(LocaleFormats, DatesFollowOrderAndSeparator) {
    LocaleFormats formats;
    // Year minus 1980 in bits 9 and up, month in bits 5-8, day in bits 0-4: (44 << 9) | (3 << 5) |
    // 5 is 5 March 2024.
    uint16_t date = static_cast<uint16_t>(((2024 - 1980) << 9) | (3 << 5) | 5);
    formats.set(L',', LocaleFormats::kMonthDayYear, L'/');
    EXPECT_TRUE(formats.formatPackedDate(date).sameAs(L"03/05/24"));
    formats.set(L',', LocaleFormats::kDayMonthYear, L'.');
    EXPECT_TRUE(formats.formatPackedDate(date).sameAs(L"05.03.24"));
    formats.set(L',', LocaleFormats::kYearMonthDay, L'-');
    EXPECT_TRUE(formats.formatPackedDate(date).sameAs(L"24-03-05"));
    // An all-ones value gives an empty string.
    EXPECT_TRUE(formats.formatPackedDate(0xFFFF).empty());
    // 1980 is year 80; 2000 wraps to 00.
    EXPECT_TRUE(formats.formatPackedDate(static_cast<uint16_t>((1 << 5) | 1)).sameAs(L"80-01-01"));
    EXPECT_TRUE(formats.formatPackedDate(static_cast<uint16_t>((20 << 9) | (1 << 5) | 1))
                    .sameAs(L"00-01-01"));
}

} // namespace
