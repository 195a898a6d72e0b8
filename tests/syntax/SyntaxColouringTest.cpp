#include "SyntaxRules.h"

#include <gtest/gtest.h>

using test::SyntaxRules;

namespace {

// Rules, the lines coloured in order from the file start, and their pictures.
struct ColouringCase {
    const char* name;
    const char* rules;
    std::vector<std::wstring> lines;
    std::vector<std::string> expected;
};

const std::string kSection = "[C:*.c]\n";

void PrintTo(const ColouringCase& c, std::ostream* os) {
    *os << c.name;
}

class SyntaxColouring : public testing::TestWithParam<ColouringCase> {};

TEST_P(SyntaxColouring, ColoursLinesAsThePictureShows) {
    const ColouringCase& c = GetParam();
    SyntaxRules rules(kSection + c.rules);
    ASSERT_TRUE(rules.matched());
    EXPECT_EQ(rules.colour(c.lines), c.expected);
}

const ColouringCase kCases[] = {
    {"WordsMatchWholeWordsExactly",
     "words:red:if else\n",
     {L"if ifx Else else"},
     {"rr..........rrrr"}},
    {"WordsWithOptionIIgnoreCase", "words/i:red:if\n", {L"IF iF x"}, {"rr.rr.."}},
    {"FirstWordListThatHoldsTheWordWins",
     "words:red:int\nwords:green:int char\n",
     {L"int char"},
     {"rrr.gggg"}},
    {"UnderscoreIsNoWordCharacterUntilAdded", "words:red:a_b a\n", {L"a_b"}, {"r.."}},
    {"WordcharsAddsCharacters", "wordchars:_\nwords:red:a_b a\n", {L"a_b a"}, {"rrr.r"}},
    {"LastSymbolListThatHoldsTheCharacterWins",
     "symbols:red:+-\nsymbols:green:-\n",
     {L"a+b-c"},
     {".r.g."}},
    {"NumberTakesWholeWordFromADigit", "number:yellow:\n", {L"0x1F a1 12 1.5"}, {"yyyy....yy.y.y"}},
    {"WithoutNumberRuleDigitsArePlain", "words:red:x\n", {L"12 x"}, {"...r"}},
    {"LineCommentRunsToLineEnd",
     "linecomment:cyan://\nwords:red:if\n",
     {L"if // if", L"if"},
     {"rr.ccccc", "rr"}},
    {"LineCommentWithOptionIIgnoresCase",
     "linecomment/i:cyan:rem\n",
     {L"REM x", L"x"},
     {"ccccc", "."}},
    // A backslash ending a line joins it with the next, so an escape field
    // at the line end is written twice.
    {"StringKeepsEscapedQuote", "string:green:\":\":\\\\\n", {L"s=\"a\\\"b\" s"}, {"..gggggg.."}},
    {"StringTakesGlobalEscapeWhenItNamesNone",
     "escape:\\:\nstring:green:':'\n",
     {L"'\\''x"},
     {"gggg."}},
    {"StringWithoutEscapeEndsAtTheNextQuote", "string:green:\":\"\n", {L"\"a\\\"b"}, {"gggg."}},
    {"WordsInsideAStringTakeItsColour",
     "string:green:\":\"\nwords:red:if\n",
     {L"\"if\" if"},
     {"gggg.rr"}},
    {"BlockCommentCarriesOverLines",
     "blockcomment:cyan:/*:*/\nwords:red:if\n",
     {L"if /* if", L"if */ if"},
     {"rr.ccccc", "ccccc.rr"}},
    {"BlockCommentWithOptionIIgnoresCase",
     "blockcomment/i:cyan:<!--:-->\n",
     {L"a <!-x <!-- b -->c"},
     {".......cccccccccc."}},
    {"StateWithOptionLClosesAtLineEnd",
     "state/l:magenta:pre:#:;\n",
     {L"x #a", L"b"},
     {"..mm", "."}},
    {"StateWithoutOptionLCarriesOver",
     "state:magenta:tag:<:>\n",
     {L"x <a", L"b> c"},
     {"..mm", "mm.."}},
    {"RuleWithoutContextsIsInactiveInsideRegions",
     "blockcomment:cyan:/*:*/\nwords:red:todo\nnumber:yellow:\n",
     {L"todo /* todo 1 */"},
     {"rrrr.cccccccccccc"}},
    {"ContextListNamesTheStatesARuleWorksIn",
     "blockcomment:cyan:/*:*/\nwords(blockcomment):red:todo\n",
     {L"todo /* todo */"},
     {".....cccrrrrccc"}},
    {"EmptyContextItemAddsTheTopLevel",
     "blockcomment:cyan:/*:*/\nwords(,blockcomment):red:todo\n",
     {L"todo /* todo */"},
     {"rrrr.cccrrrrccc"}},
    {"QuotedContextNamesKeepTheirCommas",
     "state:magenta:a,b:<:>\nwords(\"a,b\"):red:x\n",
     {L"x<x>"},
     {".mrm"}},
    {"RegionsInsideStatesNeedTheStateInTheirContext",
     "state:magenta:tag:<:>\nstring(tag):green:\":\"\n",
     {L"\"a\" <b \"c>\">"},
     {"....mmmggggm"}},
    {"StateChangePushesAndPops",
     "state:magenta:expr:{{:}}\nstatechange:red:$(:push:expr\n"
     "statechange(expr):green:):pop:\n",
     {L"a $(b) c"},
     {"..rrmg.."}},
    {"StateChangeSwitchReplacesTheOpenState",
     "state:magenta:one:<:>\nstate:cyan:two:[:]\nstatechange(one):red:!:switch:two\n",
     {L"<a!b]c"},
     {"mmrcc."}},
    {"StateChangeToAnUnknownStateOnlyPops",
     "state:magenta:one:<:>\nstatechange(one):red:!:go:nowhere\n",
     {L"<a!b"},
     {"mmr."}},
    {"StateChangeTriggerTakesEscapedColons",
     "state:magenta:s:<:>\nstatechange:red:a\\:b:push:s\n",
     {L"a:b c>"},
     {"rrrmmm"}},
    {"UnknownColourWordIsNoColour", "words:purple:if\n", {L"if"}, {"kk"}},
    {"BrightColourWords", "words:bright yellow:if\n", {L"if"}, {"YY"}},
    {"TabsAndControlCharactersTakeTheColourAround",
     "blockcomment:cyan:/*:*/\n",
     {L"/*\t\x07*/"},
     {"cccccc"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SyntaxColouring, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ColouringCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SyntaxColouringRules, ColourClassesComeFromTheirOwnSection) {
    SyntaxRules rules("[Colour Classes]\nKeyword: red\nignored line\n" + kSection +
                      "words:Keyword:if\n");
    EXPECT_EQ(rules.colour({L"if"}), std::vector<std::string>{"rr"});
}

TEST(SyntaxColouringRules, TwoMatchingSectionsBothContributeInFileOrder) {
    SyntaxRules rules("[C:*.c]\nwords:red:if\n[Any:*]\nwords:green:if else\n");
    EXPECT_EQ(rules.colour({L"if else"}), std::vector<std::string>{"rr.gggg"});
}

TEST(SyntaxColouringRules, FileWithNoMatchingSectionIsPlain) {
    SyntaxRules rules(kSection + "words:red:if\n", "a.py");
    EXPECT_FALSE(rules.matched());
    EXPECT_EQ(rules.colour({L"if"}), std::vector<std::string>{".."});
}

TEST(SyntaxColouringRules, RegionsStillOpenAtLineEndStayOnTheState) {
    SyntaxRules rules(kSection + "blockcomment:cyan:/*:*/\nlinecomment(blockcomment):red:@\n");
    CContextStack state = rules.highlighter().startState();
    rules.colourLine(state, L"/* @x");
    // The line comment closes with its line; the block comment under it not.
    ASSERT_EQ(state.depth(), 1);
    EXPECT_EQ(state.top()->name(), Westring(L"blockcomment"));
}

} // namespace
