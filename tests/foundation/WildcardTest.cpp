#include "foundation/Wildcard.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const wchar_t* pattern;
    const wchar_t* name;
    bool matches;
};

const Case kCases[] = {
    {L"", L"", true},
    {L"", L"a", false},
    {L"*", L"", true},
    {L"*", L"anything", true},
    {L"*.c", L"MAIN.C", true},
    {L"*.c", L"main.cc", false},
    {L"*.*", L"noext", false},
    {L"a*b*c", L"axxbyyc", true},
    {L"a*b*c", L"axxbyy", false},
    {L"**x", L"abx", true},
    {L"a?", L"a", false},
    {L"a?", L"ab", true},
    {L"???", L"abc", true},
    {L"???", L"abcd", false},
    {L"[abc]x", L"Bx", true},
    {L"[a-c]*", L"b1", true},
    {L"[a-c]", L"c", true}, // the top of a range
    {L"[^a-c]*", L"b1", false},
    {L"[^a-c]*", L"d1", true},
    {L"[a-z0-9]", L"5", true},
    {L"[z-a]", L"m", false},  // reversed range adds nothing
    {L"[x-]", L"\xF7", true}, // '-' before ']' runs to 255
    {L"[x-]", L"\x100", false},
    {L"[-x]", L"-", true},     // a leading '-' is a member
    {L"[a-z^m]", L"m", false}, // later '^' removes members
    {L"[a-z^m]", L"n", true},
    {L"[^a-z^m]", L"m", true}, // and switches back to adding
    {L"[^a-z^m]", L"n", false},
    {L"[]", L"a", false},
    {L"[ab", L"[ab", true}, // unclosed bracket is literal
    {L"[ab", L"a", false},
    {L"{*.h,*.c}", L"x.h", true},
    {L"{*.h,*.c}", L"x.c", true},
    {L"{*.h,*.c}", L"x.o", false},
    {L"*{.c,.h}", L"main.c", true}, // a star before the braces tries on
    {L"x.{h,cpp}", L"X.CPP", true},
    {L"{a,ab}c", L"abc", true}, // a later alternative can still win
    {L"{a?,[xy]}z", L"yz", true},
    {L"{a,{b,c}}", L"c", true},
    {L"{,x}y", L"y", true},
    {L"{ab", L"{ab", true},        // unclosed brace is literal
    {L"{[,}]x,y}", L"}x", true},   // brackets inside braces keep their commas
    {L"µ", L"\x39C", true},        // folding through the case table
    {L"\xFF46", L"\xFF26", false}, // fullwidth letters are not folded
};

} // namespace

TEST(Wildcard, WideGrammar) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "row " << (&c - kCases));
        EXPECT_EQ(Wildcard::match(c.pattern, c.name), c.matches);
    }
}

TEST(Wildcard, EightBitGrammar) {
    // The ASCII rows of the wide table hold for 8-bit text as well.
    for (const Case& c : kCases) {
        bool ascii = true;
        for (const wchar_t* p = c.pattern; *p; ++p)
            ascii = ascii && *p < 0x80;
        for (const wchar_t* p = c.name; *p; ++p)
            ascii = ascii && *p < 0x80;
        if (!ascii) continue;
        std::string pattern(c.pattern, c.pattern + wcslen(c.pattern));
        std::string name(c.name, c.name + wcslen(c.name));
        SCOPED_TRACE(pattern + " / " + name);
        EXPECT_EQ(Wildcard::match(pattern.c_str(), name.c_str()), c.matches);
    }
    EXPECT_TRUE(Wildcard::match(Estring("[\xE0-]"), Estring("\xFF")));
}

TEST(Wildcard, ManyStarsOnALongNameFinish) {
    std::wstring name(200, L'a');
    EXPECT_FALSE(Wildcard::match(L"*a*a*a*a*b", name.c_str()));
    EXPECT_TRUE(Wildcard::match(Westring(L"*A*a"), Westring(name.c_str())));
}

TEST(Wildcard, LongBraceAlternatives) {
    std::wstring longName(300, L'n');
    std::wstring pattern = L"{x," + longName + L"}*.c";
    EXPECT_TRUE(Wildcard::match(pattern.c_str(), (longName + L"1.c").c_str()));
    EXPECT_FALSE(Wildcard::match(pattern.c_str(), (longName + L"1.h").c_str()));
}
