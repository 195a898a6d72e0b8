/*
 * Tests the text that panels show for entries and the order they come in. Sizes are fitted into a
 * column width by moving to larger units, columns are laid out per panel style by
 * ColumnLayout::compute, which must run before any column is read, and EntryFormat cuts names,
 * marks links and hidden files, labels directories and writes dates, times and permissions.
 * EntrySort is checked on the smallest input and on many random names against its own compare
 * function. Wide strings are turned into UTF-8 with the fixture's utf8 before comparing.
 */
#include "panels/ColumnLayout.h"
#include "panels/DosDateTime.h"
#include "panels/EntryFormat.h"
#include "panels/EntrySort.h"
#include "panels/SizeFormat.h"

#include "PanelFixture.h"

#include <gtest/gtest.h>

using paneltest::utf8;

// The unit suffix counts toward the width. 12345678901 has 11 digits, too many for 10, so it is
// shown in K as 12345678901 / 1024 = 12056327 (rounded down). 10240000000 / 1024 = 10000000 plus
// "K" needs 9 columns, more than 8, so it goes on to M: 10240000000 / 1048576 = 9765.
TEST(SizeFormat, PlainNumbersScaleToKiloAndMega) {
    struct Case {
        uint64_t value;
        int width;
        const char* expected;
    } cases[] = {
        {0, 10, "0"},
        {1234567890, 10, "1234567890"},
        {12345678901ull, 10, "12056327K"},
        {99999999, 8, "99999999"},
        {100000000, 8, "97656K"},
        {10240000000ull, 8, "9765M"},
        {123456, 7, "123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(utf8(SizeFormat::format(c.value, c.width, 0)), c.expected);
    }
}

// The separators count toward the width too. 100,000,000 needs 11 columns, so K gives 97,656K. For
// 12345678901, "12,056,327K" is still 11 wide, so M gives 11,773M.
TEST(SizeFormat, ThousandsSeparatorsScaleWhenTooWide) {
    struct Case {
        uint64_t value;
        int width;
        const char* expected;
    } cases[] = {
        {999, 10, "999"},
        {1234567, 10, "1,234,567"},
        {99999999, 10, "99,999,999"},
        {100000000, 10, "97,656K"},
        {12345678901ull, 10, "11,773M"},
        {5000000000000000ull, 10, "4,656,612G"},
        {5000000000000000000ull, 10, "4,547,473T"},
        {1234567890, 38, "1,234,567,890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(utf8(SizeFormat::format(c.value, c.width, L',')), c.expected);
    }
}

// An inner width of 38 is one panel on an 80-column screen. Three brief columns of 12 plus two
// separators make 38, so the third column starts at 0 + 13 + 13 = 26.
TEST(ColumnLayout, EightyColumnsKeepMinimumsAndWideScreensShareTheRest) {
    ColumnLayout layout;
    layout.compute(38);
    ASSERT_EQ(layout.count(Settings::kStyleBrief), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(layout.column(Settings::kStyleBrief, i).width, 12);
    EXPECT_EQ(layout.column(Settings::kStyleBrief, 2).x, 26);
    EXPECT_EQ(layout.column(Settings::kStyleFull, 0).width, 13);

    // At 64 the full style's name column gets 64 - 10 - 8 - 6 - 3 separators = 37.
    layout.compute(64); // 132 columns
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += layout.column(Settings::kStyleBrief, i).width;
    EXPECT_EQ(sum + 2, 64);
    EXPECT_GE(layout.column(Settings::kStyleBrief, 0).width, 20);
    // Fixed-width columns stay within their maximums; the name takes the rest.
    EXPECT_EQ(layout.column(Settings::kStyleFull, 1).width, 10);
    EXPECT_EQ(layout.column(Settings::kStyleFull, 2).width, 8);
    EXPECT_EQ(layout.column(Settings::kStyleFull, 3).width, 6);
    EXPECT_EQ(layout.column(Settings::kStyleFull, 0).width, 64 - 10 - 8 - 6 - 3);
    const Column& last = layout.column(Settings::kStyleUnix, 4);
    EXPECT_LE(last.x + last.width, 64);
}

// Widths 38, 45, ... up to 297 are tried. A style's columns may fall short of the inner width only
// when every one of them is already at its maximum. Otherwise the last column must end exactly at
// the inner width.
TEST(ColumnLayout, EveryStyleFillsAnyWidthExactly) {
    ColumnLayout layout;
    for (int inner = 38; inner <= 300; inner += 7) {
        layout.compute(inner);
        for (int style = 0; style < 5; ++style) {
            SCOPED_TRACE(testing::Message() << "width " << inner << " style " << style);
            int n = layout.count(style);
            const Column& last = layout.column(style, n - 1);
            bool allAtMaximum = true;
            for (int i = 0; i < n; ++i) {
                const Column& c = layout.column(style, i);
                EXPECT_GE(c.width, c.minimum);
                EXPECT_LE(c.width, c.maximum);
                allAtMaximum = allAtMaximum && c.width == c.maximum;
            }
            if (!allAtMaximum) {
                EXPECT_EQ(last.x + last.width, inner);
            }
        }
    }
}

// With width 12 and the extension kept, "averylo" (7) + mark + ".txt" (4) makes 12. An extension
// longer than half the width is not kept, so the name is cut plainly to 11 characters plus the
// mark.
TEST(EntryFormat, LongNamesAreCutWithMarkKeepingShortExtensions) {
    struct Case {
        const wchar_t* name;
        int width;
        bool keepExt;
        const wchar_t* expected;
    } cases[] = {
        {L"short.txt", 12, true, L"short.txt"},
        {L"averylongname.txt", 12, true, L"averylo\x10.txt"},
        {L"averylongname.txt", 12, false, L"averylongna\x10"},
        {L"averylongname.verylongext", 12, true, L"averylongna\x10"}, // extension > w/2
        {L"noextensionatall", 12, true, L"noextension\x10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(Westring(c.name)));
        EXPECT_STREQ(EntryFormat::cutName(Westring(c.name), c.width, c.keepExt).c_str(),
                     c.expected);
    }
}

// The link and hidden marks follow the name, which is padded to the width. A directory's size
// column shows a label instead of a number. At width 10 the label has inner spaces, at 8 it does
// not, and narrower labels are right-aligned.
TEST(EntryFormat, MarksAndDirectoryLabels) {
    EntryFormatOptions options;
    entry* link = entry::create(L"to-file");
    link->attributes = kEntryLink;
    EXPECT_STREQ(EntryFormat::name(*link, 10, options).c_str(), L"to-file@  ");
    entry* hidden = entry::create(L".profile");
    hidden->attributes = kEntryHidden;
    EXPECT_STREQ(EntryFormat::name(*hidden, 10, options).c_str(), L".profile\x2591 ");
    entry* dir = entry::create(L"src");
    dir->attributes = kEntryDirectory;
    EXPECT_STREQ(EntryFormat::size(*dir, 10, options).c_str(), L"\x10 SUBDIR \x11");
    EXPECT_STREQ(EntryFormat::size(*dir, 8, options).c_str(), L"\x10SUBDIR\x11");
    entry* up = entry::create(L"..");
    up->attributes = kEntryDirectory;
    EXPECT_STREQ(EntryFormat::size(*up, 9, options).c_str(), L" \x10UP-DIR\x11");
    dir->attributes |= kEntryLink;
    EXPECT_STREQ(EntryFormat::size(*dir, 8, options).c_str(), L"  \x10LINK\x11");
    for (entry* e : {link, hidden, dir, up})
        delete e;
}

// Date order 0 is month-day-year, 1 is day-month-year and 2 is year-month-day, each with a
// two-digit year. The 12-hour clock turns 14:07 into " 2:07p" and 0:05 into "12:05a".
TEST(EntryFormat, DatesFollowLocaleOrderAndTimesTheClockMode) {
    entry* e = entry::create(L"f");
    DosDateTime packed = DosDateTime::fromParts(2024, 3, 5, 14, 7, 20);
    e->date = packed.date;
    e->time = packed.time;
    EntryFormatOptions options;
    options.dateSeparator = L'/';
    options.dateOrder = 0;
    EXPECT_EQ(utf8(EntryFormat::date(*e, options)), "03/05/24");
    options.dateOrder = 1;
    options.dateSeparator = L'.';
    EXPECT_EQ(utf8(EntryFormat::date(*e, options)), "05.03.24");
    options.dateOrder = 2;
    EXPECT_EQ(utf8(EntryFormat::date(*e, options)), "24.03.05");
    EXPECT_EQ(utf8(EntryFormat::time(*e, options)), " 2:07p");
    options.clock24 = true;
    EXPECT_EQ(utf8(EntryFormat::time(*e, options)), " 14:07");
    e->time = DosDateTime::fromParts(2024, 3, 5, 0, 5, 0).time;
    options.clock24 = false;
    EXPECT_EQ(utf8(EntryFormat::time(*e, options)), "12:05a");
    // The year field wrapped to 123 reads back as 1980 + 123 = 2103, shown as "03".
    e->date = DosDateTime::fromParts(1975, 1, 2, 0, 0, 0).date; // wrapped year field
    options.dateOrder = 0;
    EXPECT_EQ(utf8(EntryFormat::date(*e, options)), "01.02.03");
    // An all-ones date field prints as eight blanks instead of a date.
    e->date = 0xFFFF;
    EXPECT_EQ(utf8(EntryFormat::date(*e, options)), "        ");
    e->mode = 0754;
    EXPECT_EQ(utf8(EntryFormat::permissions(*e)), "rwxr-xr--");
    delete e;
}

// Both entries have size 0, so under size order the names still decide the order.
TEST(EntrySort, TwoEntriesAreSortedToo) {
    for (int order : {int(kSortName), int(kSortSize)}) {
        SCOPED_TRACE(order);
        entry* pair[] = {entry::create(L"b"), entry::create(L"a")};
        EntrySort::sort(pair, 2, order);
        EXPECT_STREQ(pair[0]->name(), L"a");
        EXPECT_STREQ(pair[1]->name(), L"b");
        delete pair[0];
        delete pair[1];
    }
}

// A fixed-seed linear congruential generator makes the same 2000 names on every run. Two names in
// three share a long prefix, so comparisons reach deep into the strings. The alphabet mixes case,
// punctuation, digits, accented, Cyrillic and CJK letters and a surrogate-range value.
TEST(EntrySort, NameOrderMatchesTheComparisonForAnyNames) {
    const wchar_t alphabet[] = L"aAbB_.z9\u00e9\u00c9\u0416\u0436\u4e2d\xdc80";
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::vector<entry*> entries;
    for (int i = 0; i < 2000; ++i) {
        std::wstring name = (i % 3) ? L"common-prefix-" : L"";
        int length = 1 + int(next() % 20);
        for (int c = 0; c < length; ++c)
            name += alphabet[next() % (sizeof alphabet / sizeof *alphabet - 1)];
        entry* e = entry::create(name.c_str());
        // Sort classes come from '1', 'A', 'B' and 'C', so the class and the name both take part
        // in the order.
        e->sortClass = "1ABC"[next() % 4];
        entries.push_back(e);
    }
    for (int order : {int(kSortName), int(kSortName + kSortReversed)}) {
        SCOPED_TRACE(order);
        EntrySort::sort(entries.data(), int(entries.size()), order);
        // Sorted output is accepted when every neighbouring pair compares at most 0 under the same
        // order, for both the plain and the reversed order.
        for (size_t i = 1; i < entries.size(); ++i)
            ASSERT_LE(EntrySort::compare(*entries[i - 1], *entries[i], order), 0)
                << utf8(Westring(entries[i - 1]->name())) << " / "
                << utf8(Westring(entries[i]->name())) << entries[i - 1]->sortClass
                << entries[i]->sortClass;
    }
    EXPECT_LT(EntrySort::compareNames(L"_z", L"a"), 0); // "_" before everything
    // Name comparison ignores case, so these two compare equal.
    EXPECT_EQ(EntrySort::compareNames(L"ABC", L"abc"), 0);
    for (entry* e : entries)
        delete e;
}
