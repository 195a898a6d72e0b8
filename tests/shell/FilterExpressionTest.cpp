/*
 * Tests the filter language that decides whether a file entry matches: name wildcards joined by |,
 * & and !, parentheses and quotes, and %size, %date, %age, %attrib, %owner and %group comparisons.
 * Helpers build FilterEntry values stamped 2024-03-15 10:30 in packed 16-bit date and time words.
 * The fixture switches the locale to month/day/year with '/' and restores it afterwards, because
 * date parsing follows the locale. evaluate gives 1 for a match, 0 for no match and -1 for a
 * syntax error. compile and matches reuse one parsed expression, and firstMatch scans a rule list.
 */
#include "shell/FilterExpression.h"
#include "shell/LocaleFormats.h"

#include <gtest/gtest.h>

namespace {

// The year since 1980 goes in bits 9 and up, the month in bits 5-8 and the day in bits 0-4. For
// 2024-03-15 this gives (44<<9)|(3<<5)|15 = 22528+96+15 = 22639.
uint16_t packDate(int year, int month, int day) {
    return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

// The hour goes in bits 11 and up and the minute in bits 5-10, with the low seconds bits left
// zero. For 10:30 this gives 20480+960 = 21440.
uint16_t packTime(int hour, int minute) {
    return static_cast<uint16_t>((hour << 11) | (minute << 5));
}

// tm_isdst = -1 lets mktime decide whether daylight saving applies, so the result is the same
// local moment the packed words describe.
time_t localTime(int year, int month, int day, int hour, int minute) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return mktime(&t);
}

// Defaults of size 2000000 (above 1m) and owner and group 0 are what the size and %owner=root
// cases rely on.
FilterEntry file(const wchar_t* name, uint64_t size = 2000000, uint16_t attributes = 0) {
    FilterEntry e;
    e.name = name;
    e.size = size;
    e.attributes = attributes;
    e.owner = 0;
    e.group = 0;
    e.date = packDate(2024, 3, 15);
    e.time = packTime(10, 30);
    return e;
}

FilterEntry fileDated(int year, int month, int day) {
    FilterEntry e = file(L"a");
    e.date = packDate(year, month, day);
    return e;
}

struct Case {
    const wchar_t* expression;
    FilterEntry entry;
    int expected;
};

class FilterExpressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = localeFormats();
        localeFormats().set(L',', LocaleFormats::kMonthDayYear, L'/');
    }
    void TearDown() override { localeFormats() = m_saved; }

    // Both traces are needed because the same expression is checked against different entries.
    void check(const std::vector<Case>& cases, time_t now) {
        for (const Case& c : cases) {
            SCOPED_TRACE(Westring(c.expression).toUtf8().c_str());
            SCOPED_TRACE(Westring(c.entry.name).toUtf8().c_str());
            EXPECT_EQ(c.expected, FilterExpression::evaluate(c.expression, c.entry, now));
        }
    }

    // The reference time equals the default entry's own stamp, so that entry's age is zero.
    time_t entryTime() const { return localTime(2024, 3, 15, 10, 30); }

    LocaleFormats m_saved;
};

// The cases show that names match without regard to case, that surrounding spaces are ignored, and
// that operators need no spaces around them.
TEST_F(FilterExpressionTest, NamePatternsAndOperators) {
    check(
        {
            {L"*.txt", file(L"report.txt"), 1},
            {L"*.TXT", file(L"report.txt"), 1},
            {L"*.doc", file(L"report.txt"), 0},
            {L"rep?rt.*", file(L"report.txt"), 1},
            {L"*.doc | *.txt", file(L"report.txt"), 1},
            {L"*.txt & r*", file(L"report.txt"), 1},
            {L"*.txt & !r*", file(L"report.txt"), 0},
            {L"!!*.txt", file(L"report.txt"), 1},
            {L"  *.txt   ", file(L"report.txt"), 1},
            {L"*.txt&r*|x", file(L"report.txt"), 1},
        },
        entryTime());
}

// "*.doc | *.txt & x*" reads as *.doc | (*.txt & x*), which is 0 | (1 & 0) = 0. The ! in "!*.doc &
// *.txt" negates only *.doc.
TEST_F(FilterExpressionTest, AndBindsTighterThanOr) {
    check(
        {
            {L"*.doc | *.txt & x*", file(L"report.txt"), 0},
            {L"*.txt | *.doc & x*", file(L"report.txt"), 1},
            {L"(*.txt | *.doc) & x*", file(L"report.txt"), 0},
            {L"!(*.doc | x*)", file(L"report.txt"), 1},
            {L"!*.doc & *.txt", file(L"report.txt"), 1},
        },
        entryTime());
}

// Inside quotes, spaces and |, & and ) are part of the name. A trailing space inside quotes must
// therefore be present in the name, and a quoted part may sit in the middle of a word.
TEST_F(FilterExpressionTest, QuotesGroupSpecialCharacters) {
    check(
        {
            {L"\"my file\"", file(L"my file"), 1},
            {L"\"a|b\"", file(L"a|b"), 1},
            {L"\"a&b)\"", file(L"a&b)"), 1},
            {L"\"*.txt \"", file(L"report.txt"), 0},
            {L"\"*.txt \"", file(L"report.txt "), 1},
            {L"my\" \"file", file(L"my file"), 1},
        },
        entryTime());
}

// The suffixes k, m and g in either case are binary multiples: 1k = 1024, so 1023 matches <1k and
// 1024 does not. 1m = 1048576 is not >1m, while 2000000 is. = and == both test equality.
TEST_F(FilterExpressionTest, SizeComparisons) {
    check(
        {
            {L"%size>1m", file(L"a", 2000000), 1},
            {L"%size<=1m", file(L"a", 2000000), 0},
            {L"%size>1M", file(L"a", 2000000), 1},
            {L"%size=2000000", file(L"a", 2000000), 1},
            {L"%size==2000000", file(L"a", 2000000), 1},
            {L"%size!=2000000", file(L"a", 2000000), 0},
            {L"%size>=2000001", file(L"a", 2000000), 0},
            {L"%size<1k", file(L"a", 1023), 1},
            {L"%size<1k", file(L"a", 1024), 0},
            {L"%size>1g", file(L"a", 1073741825), 1},
            {L"%SIZE > 1k", file(L"a", 2000), 1},
            {L"%size>1m & !*.log", file(L"big.txt", 2000000), 1},
            {L"%size>1m & !*.log", file(L"big.log", 2000000), 0},
            {L"%size>1m & !*.log", file(L"small.txt", 1048576), 0},
        },
        entryTime());
}

// Two-digit years 70 and above stay in the 1900s only from 71: 70 reads as 2070 and 71 as 1971.
// Months 8 and above need the top month bit of the packed word, which the November and December
// cases reach.
TEST_F(FilterExpressionTest, DateComparisonsFollowLocaleOrder) {
    check(
        {
            {L"%date=03/15/24", file(L"a"), 1},
            {L"%date<03/16/24", file(L"a"), 1},
            {L"%date>03/15/24", file(L"a"), 0},
            {L"%date=03/15/2024", file(L"a"), 1},
            {L"%date<01/01/70", file(L"a"), 1}, // 2070
            {L"%date>01/01/71", file(L"a"), 1}, // 1971
            {L"%date<01/01/71", file(L"a"), 0},
            {L"%date=11/15/24", fileDated(2024, 11, 15), 1}, // months past seven
            {L"%date>10/31/24", fileDated(2024, 12, 31), 1},
        },
        entryTime());
    // The separator and field order now come from the new locale, so the same date is written
    // 15.03.24.
    localeFormats().set(L'.', LocaleFormats::kDayMonthYear, L'.');
    check({{L"%date=15.03.24", file(L"a"), 1}, {L"%date>=16.03.2024", file(L"a"), 0}}, entryTime());
    // In year-month-day order, unpadded fields such as 24-3-15 are accepted as well.
    localeFormats().set(L',', LocaleFormats::kYearMonthDay, L'-');
    check({{L"%date=2024-03-15", file(L"a"), 1}, {L"%date=24-3-15", file(L"a"), 1}}, entryTime());
}

// Age counts from the reference time passed in, not from the clock. One day later the age is 86400
// seconds, which is less than 25h but not less than 1440m, because that is exactly one day.
TEST_F(FilterExpressionTest, AgeComparisonsUseTheReferenceTime) {
    time_t oneDayLater = entryTime() + 86400;
    time_t threeDaysLater = entryTime() + 3 * 86400;
    check({{L"%age<2d", file(L"a"), 1},
           {L"%age<25h", file(L"a"), 1},
           {L"%age<1440m", file(L"a"), 0},
           {L"%age=86400", file(L"a"), 1}},
          oneDayLater);
    check({{L"%age<2d", file(L"a"), 0}, {L"%age>=3d", file(L"a"), 1}}, threeDaysLater);
}

// %attrib=HD requires both flags, so an entry that is only hidden fails it. %owner and %group take
// a name or a number: root matches owner 0, and a name that names no user matches nobody, so !=
// holds.
TEST_F(FilterExpressionTest, AttributeOwnerAndGroupComparisons) {
    FilterEntry hidden = file(L".profile", 10, FilterEntry::kHidden);
    FilterEntry hiddenDir = file(L".git", 0, FilterEntry::kHidden | FilterEntry::kDirectory);
    FilterEntry readOnly = file(L"ro", 10, FilterEntry::kReadOnly);
    FilterEntry other = file(L"x");
    other.owner = 4321;
    other.group = 4321;
    check(
        {
            {L"%attrib=H", hidden, 1},
            {L"%attrib=h", file(L"plain"), 0},
            {L"%attrib=HD", hiddenDir, 1},
            {L"%attrib=HD", hidden, 0},
            {L"%attrib!=R", readOnly, 0},
            {L"%attrib=R", readOnly, 1},
            {L"%owner=root", file(L"a"), 1},
            {L"%owner=root", other, 0},
            {L"%owner=4321", other, 1},
            {L"%group=0", file(L"a"), 1},
            {L"%group!=0", other, 1},
            {L"%owner=nosuchuserxyzzy", file(L"a"), 0},
            {L"%owner!=nosuchuserxyzzy", file(L"a"), 1},
        },
        entryTime());
}

// Each of these is malformed, for example through a dangling operator, an unbalanced parenthesis,
// an unterminated quote, a missing or unknown field, a bad suffix or a two-part date. Each must
// give -1 and fail isValid.
TEST_F(FilterExpressionTest, SyntaxErrors) {
    const wchar_t* bad[] = {
        L"",          L"   ",     L"a|",        L"|a",        L"a&",
        L"(a",        L"a)",      L"()",        L"!",         L"\"abc",
        L"%size",     L"%size>",  L"%bogus>1",  L"%size<>1",  L"%size=>1",
        L"%size>1x",  L"%size>k", L"%attrib=X", L"%date=1/2", L"%date=1//2",
        L"%size>1 b", L"%age<2w", L"%size!1",   L"(a|b",      L"a & (b | )",
    };
    for (const wchar_t* expression : bad) {
        SCOPED_TRACE(Westring(expression).toUtf8().c_str());
        EXPECT_EQ(-1, FilterExpression::evaluate(expression, file(L"test"), entryTime()));
        EXPECT_FALSE(FilterExpression::isValid(expression));
    }
}

// isValid parses to the end of the expression instead of stopping once the result is settled.
TEST_F(FilterExpressionTest, SyntaxCheckParsesTheWholeExpression) {
    // "test" matches the first alternative; the error behind it still counts.
    EXPECT_FALSE(FilterExpression::isValid(L"* | %bogus=1"));
    EXPECT_FALSE(FilterExpression::isValid(L"x* & (%size>"));
    EXPECT_TRUE(FilterExpression::isValid(L"*.c | *.h & !%size>10k"));
}

// compile returns 0 on success. A failed compile discards the earlier expression, so the object
// stops matching altogether.
TEST_F(FilterExpressionTest, CompiledExpressionServesManyEntries) {
    FilterExpression filter;
    ASSERT_EQ(0, filter.compile(L"*.cpp | *.h"));
    EXPECT_TRUE(filter.matches(file(L"a.cpp"), 0));
    EXPECT_TRUE(filter.matches(file(L"b.H"), 0));
    EXPECT_FALSE(filter.matches(file(L"c.txt"), 0));
    EXPECT_NE(0, filter.compile(L"(broken"));
    EXPECT_FALSE(filter.valid());
    EXPECT_FALSE(filter.matches(file(L"a.cpp"), 0));
}

// Rules are tried in list order. A rule whose pattern fails to parse is skipped, and null comes
// back when no rule matches.
TEST_F(FilterExpressionTest, FirstMatchingRuleWins) {
    AssociationList rules = {{L"(broken", L"never"}, {L"*.txt", L"first"}, {L"r*", L"second"}};
    const TAssociation* hit = FilterExpression::firstMatch(rules, file(L"report.txt"), entryTime());
    ASSERT_NE(nullptr, hit);
    EXPECT_TRUE(hit->value.sameAs(L"first"));
    EXPECT_TRUE(
        FilterExpression::firstMatch(rules, file(L"run.sh"), entryTime())->value.sameAs(L"second"));
    EXPECT_EQ(nullptr, FilterExpression::firstMatch(rules, file(L"a.c"), entryTime()));
}

} // namespace

// A date has three parts; any more is a syntax error, however many there are.
TEST_F(FilterExpressionTest, DateWithMorePartsThanThreeIsASyntaxError) {
    // Four or more parts, a trailing separator, or very large fields all give -1, while a correct
    // three-part date with a four-digit year still matches.
    const wchar_t* bad[] = {L"%date=1/2/3/4", L"%date=1/2/3/4/5/6/7/8", L"%date=1/2/3/",
                            L"%date=9999/9999/9999/9999"};
    for (const wchar_t* expression : bad) {
        SCOPED_TRACE(Westring(expression).toUtf8().c_str());
        EXPECT_EQ(-1, FilterExpression::evaluate(expression, file(L"test"), entryTime()));
    }
    EXPECT_EQ(1, FilterExpression::evaluate(L"%date=3/15/2024", file(L"test"), entryTime()));
}
