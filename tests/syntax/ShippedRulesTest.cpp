#include "syntax/CSyntaxDefinition.h"
#include "syntax/SyntaxFileReader.h"
#include "syntax/SyntaxLineScanner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const Westring kRules = Westring::fromUtf8(VARNEL_BUILD_DIR "/data/syntax.ini");
constexpr uint8_t kText = 0x1B;

// A file name, a line of its language, a piece of the line and the colour
// class that piece must get.
struct Sample {
    const wchar_t* fileName;
    const wchar_t* line;
    const wchar_t* piece;
    const char* colourClass;
};

const Sample kSamples[] = {
    {L"main.c", L"int main(void) { return 0; }", L"return", "Keyword"},
    {L"main.c", L"int main(void) { return 0; }", L"int", "Type"},
    {L"main.c", L"#include <stdio.h>", L"#include", "Preprocessor"},
    {L"main.c", L"x = \"a\\\"b\"; // note", L"\"a\\\"b\"", "String"},
    {L"main.c", L"x = \"a\\\"b\"; // note", L"// note", "Comment"},
    {L"Viewer.cpp", L"auto p = std::make_unique<T>(0x1F);", L"0x1F", "Number"},
    {L"Viewer.h", L"class A { /* x */ };", L"/* x */", "Comment"},
    {L"build.sh", L"if [ $# -gt 0 ]; then echo \"$1\"; fi # done", L"# done", "Comment"},
    {L"build.sh", L"if [ $# -gt 0 ]; then echo \"$1\"; fi # done", L"then", "Keyword"},
    {L".bashrc", L"alias ll='ls -l'", L"'ls -l'", "String"},
    {L"tool.py", L"def run(self): return 'x' # y", L"def", "Keyword"},
    {L"tool.py", L"\"\"\"Runs it.\"\"\"", L"\"\"\"Runs it.\"\"\"", "String"},
    {L"Makefile", L"CFLAGS += $(OPT) # flags", L"$(OPT)", "Variable"},
    {L"rules.mk", L"ifeq ($(CC),gcc)", L"ifeq", "Keyword"},
    {L"CMakeLists.txt", L"add_library(core STATIC ${SOURCES})", L"add_library", "Keyword"},
    {L"Varnel.cmake", L"message(\"at ${dir}\")", L"${dir}", "Variable"},
    {L"vn.ini", L"[General Options]", L"[General Options]", "Heading"},
    {L"settings.conf", L"Enabled=true ; on", L"; on", "Comment"},
    {L"vn.mnu", L"  !include more.mnu", L"!include", "Keyword"},
    {L"vn.mnu", L"  tar czf !t.tgz !t", L"!t", "Preprocessor"},
    {L"index.html", L"<a href=\"x.html\">&amp; go</a>", L"\"x.html\"", "String"},
    {L"index.html", L"<!-- note --><p>", L"<!-- note -->", "Comment"},
    {L"data.xml", L"<item id='1'/>", L"<item", "Tag"},
    {L"README.md", L"# Varnel", L"# Varnel", "Heading"},
    {L"README.md", L"Run `vn` now", L"`vn`", "Code"},
    {L"package.json", L"{\"name\": \"vn\", \"size\": 12, \"ok\": true}", L"true", "Keyword"},
    {L"package.json", L"{\"name\": \"vn\", \"size\": 12, \"ok\": true}", L"12", "Number"},
    {L"settings.jsonc", L"{} // options", L"// options", "Comment"},
    {L"fix.diff", L"+int x = a - b;", L"+int x = a - b;", "Added"},
    {L"fix.diff", L"-int x = a + b;", L"-int x = a + b;", "Removed"},
    {L"fix.patch", L"@@ -1,3 +1,4 @@", L"@@ -1,3 +1,4 @@", "Hunk"},
    {L"fix.patch", L" p->x = a - b + c;", L" p->x = a - b + c;", ""},
};

void PrintTo(const Sample& sample, std::ostream* os) {
    *os << Westring(sample.fileName).toUtf8().c_str() << ": "
        << Westring(sample.line).toUtf8().c_str();
}

class ShippedRules : public testing::TestWithParam<Sample> {};

TEST_P(ShippedRules, SectionLoadsCleanlyAndColoursItsLanguage) {
    const Sample& sample = GetParam();
    CSyntaxDefinition definition(kText);
    int errors = 0;
    SyntaxFileReader reader(definition, sample.fileName, [&](int, const Westring&) { ++errors; });
    ASSERT_TRUE(reader.read(kRules));
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(reader.ignoredLines(), 0);

    const std::wstring line = sample.line;
    std::vector<uint8_t> attributes(line.size());
    CContextStack state(&definition);
    SyntaxLineScanner::colourLine(state, line.c_str(), static_cast<int>(line.size()),
                                  attributes.data(), kText);
    const size_t at = line.find(sample.piece);
    ASSERT_NE(at, std::wstring::npos);
    const uint8_t expected = definition.colourOf(sample.colourClass);
    for (size_t i = at; i < at + std::wcslen(sample.piece); ++i)
        EXPECT_EQ(attributes[i], expected) << "at column " << i;
}

INSTANTIATE_TEST_SUITE_P(Samples, ShippedRules, testing::ValuesIn(kSamples));

TEST(ShippedRulesFile, FileOfNoKnownKindIsPlain) {
    CSyntaxDefinition definition(kText);
    SyntaxFileReader reader(definition, L"notes.txt", nullptr);
    EXPECT_FALSE(reader.read(kRules));
}

} // namespace
