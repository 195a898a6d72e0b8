#include "SyntaxRules.h"

#include <cerrno>
#include <gtest/gtest.h>

using test::SyntaxRules;

namespace {

using Pictures = std::vector<std::string>;

TEST(SyntaxFileReader, RelativeIncludeIsFoundBesideTheRulesFile) {
    SyntaxRules rules("[C:*.c]\nwords:red:if\n");
    rules.dir().mkdir("more");
    rules.dir().write("more/c.ini", "words:green:else\n");
    rules.dir().write("syntax.ini", "[C:*.c]\n!include more/c.ini\nwords:red:if\n");
    ASSERT_TRUE(rules.reload("a.c"));
    EXPECT_TRUE(rules.errors().empty());
    EXPECT_EQ(rules.colour({L"if else"}), Pictures{"rr.gggg"});
}

TEST(SyntaxFileReader, IncludedRulesKeepTheirPlaceInFileOrder) {
    SyntaxRules rules("");
    rules.dir().write("first.ini", "words:green:if\n");
    rules.dir().write("syntax.ini",
                      "[C:*.c]\n!include " + (rules.dir() / "first.ini") + "\nwords:red:if else\n");
    ASSERT_TRUE(rules.reload("a.c"));
    EXPECT_EQ(rules.colour({L"if else"}), Pictures{"gg.rrrr"});
}

TEST(SyntaxFileReader, MissingIncludeIsReportedAndReadingGoesOn) {
    SyntaxRules rules("[C:*.c]\n!include gone.ini\nwords:red:if\n");
    ASSERT_EQ(rules.errors().size(), 1u);
    EXPECT_EQ(rules.errors()[0].first, ENOENT);
    EXPECT_EQ(rules.errors()[0].second, rules.dir() / "gone.ini");
    EXPECT_EQ(rules.colour({L"if"}), Pictures{"rr"});
}

TEST(SyntaxFileReader, FileIncludingItselfIsReportedAndReadOnce) {
    SyntaxRules rules("[C:*.c]\nwords:red:if\n!include syntax.ini\n!include ./syntax.ini\n");
    ASSERT_EQ(rules.errors().size(), 2u);
    EXPECT_EQ(rules.errors()[0].first, ELOOP);
    EXPECT_EQ(rules.highlighter().definition()->words.size(), 1u);
}

TEST(SyntaxFileReader, IncludesNestAtMostSixteenDeep) {
    SyntaxRules rules("");
    // syntax.ini includes 1.ini, which includes 2.ini, and so on.
    for (int i = 1; i <= CIniStack::kMaxDepth; ++i)
        rules.dir().write(std::to_string(i) + ".ini", "words:red:w" + std::to_string(i) +
                                                          "\n!include " + std::to_string(i + 1) +
                                                          ".ini\n");
    rules.dir().write("syntax.ini", "[C:*.c]\n!include 1.ini\n");
    rules.reload("a.c");
    ASSERT_EQ(rules.errors().size(), 1u);
    EXPECT_EQ(rules.errors()[0].first, ELOOP);
    EXPECT_EQ(rules.errors()[0].second, rules.dir() / "16.ini");
    EXPECT_EQ(rules.colour({L"w15 w16"}), Pictures{"rrr...."});
}

TEST(SyntaxFileReader, IncludeOfADirectoryOrADeviceIsReported) {
    SyntaxRules rules("");
    rules.dir().mkdir("rules.d");
    rules.dir().write("syntax.ini",
                      "[C:*.c]\n!include rules.d\n!include /dev/zero\nwords:red:if\n");
    rules.reload("a.c");
    ASSERT_EQ(rules.errors().size(), 2u);
    EXPECT_EQ(rules.errors()[0].first, EISDIR);
    EXPECT_EQ(rules.errors()[1].first, EINVAL);
    EXPECT_EQ(rules.colour({L"if"}), Pictures{"rr"});
}

TEST(SyntaxFileReader, MissingRulesFileGivesNoRulesAndNoMessage) {
    SyntaxRules rules("");
    CSyntaxHighlighter highlighter;
    bool told = false;
    EXPECT_FALSE(highlighter.load(Westring::fromUtf8((rules.dir() / "none.ini").c_str()), L"a.c",
                                  SyntaxRules::kDefault,
                                  [&](int, const Westring&) { told = true; }));
    EXPECT_FALSE(told);
    EXPECT_FALSE(highlighter.inUse());
}

TEST(SyntaxFileReader, BackslashAtLineEndJoinsLines) {
    SyntaxRules rules("[C:*.c]\nwords:red:if \\\n   else \\\n  do\n");
    EXPECT_EQ(rules.colour({L"if else do"}), Pictures{"rr.rrrr.rr"});
}

TEST(SyntaxFileReader, SectionPatternMatchesTheNamePartWithoutCase) {
    SyntaxRules rules("[C:*.{c,h}]\nwords:red:if\n", "/src/dir.c/Main.H");
    EXPECT_TRUE(rules.matched());
    EXPECT_FALSE(rules.reload("/src/dir.c/main.hpp"));
}

TEST(SyntaxFileReader, HeaderWithoutPatternStartsAnInactiveSection) {
    SyntaxRules rules("[C:*.c]\nwords:red:if\n[Other]\nwords:green:else\n");
    EXPECT_EQ(rules.colour({L"if else"}), Pictures{"rr....."});
}

TEST(SyntaxFileReader, BracketLineWithoutCloseEndsTheSection) {
    SyntaxRules rules("[C:*.c]\nwords:red:if\n[broken\nwords:green:else\n");
    EXPECT_EQ(rules.colour({L"if else"}), Pictures{"rr....."});
}

TEST(SyntaxFileReader, MalformedAndUnknownRuleLinesAreIgnored) {
    SyntaxRules rules("[C:*.c]\n"
                      "words red if\n"         // no colon
                      "string:green:\"\n"      // no close field
                      "blockcomment:cyan:/*\n" // no end
                      "state:magenta:s:<\n"    // no end
                      "linecomment:cyan:\n"    // no start
                      "colours:red:if\n"       // unknown keyword
                      "WORDS:red:if\n");
    EXPECT_EQ(rules.colour({L"if \"/*<"}), Pictures{"rr....."});

    CSyntaxDefinition definition(SyntaxRules::kDefault);
    SyntaxFileReader reader(definition, L"a.c", nullptr);
    reader.read(Westring::fromUtf8((rules.dir() / "syntax.ini").c_str()));
    // Every line with a colon but the last; the line without one is no rule.
    EXPECT_EQ(reader.ignoredLines(), 5);
}

TEST(SyntaxFileReader, KeywordsAndOptionsIgnoreCaseAndSpaces) {
    SyntaxRules rules(
        "[C:*.c]\n  BlockComment ( , x ) / L : cyan :/*:*/ \nwords(blockcomment):red:a\n");
    EXPECT_EQ(rules.colour({L"a /* a", L"a"}), (Pictures{"..cccr", "."}));
}

TEST(SyntaxFileReader, ColourClassDefinedAgainTakesTheLaterColour) {
    SyntaxRules rules("[Colour Classes]\nKey: red\nkey: green\n[C:*.c]\nwords:KEY:if\n");
    EXPECT_EQ(rules.colour({L"if"}), Pictures{"gg"});
}

} // namespace
