/*
 * Checks how file names are recased, first through NameCase::convert on a table of names and then
 * through the case dialog on real files. NameCase::convert takes one mode letter for the part
 * before the extension and one for the extension. The dialog keys pick those two modes plus
 * recursion and files-only. The chosen modes are stored in settings().CaseMod even when the dialog
 * is left with Esc.
 */
#include "fileops/CaseCommand.h"
#include "fileops/NameCase.h"
#include "tests/fileops/FileOpsFixture.h"

using namespace fileopstest;

namespace {

TEST(NameCase, ModesForNameAndExtension) {
    struct Case {
        const char* name;
        char nameMode, extensionMode;
        const char* expected;
    } cases[] = {
        {"readme.TXT", 'u', 'l', "README.txt"},
        {"HELLO WORLD.txt", 'm', 'n', "Hello World.txt"},
        {"HELLO WORLD.TXT", 'm', 'm', "Hello World.Txt"},
        {"x.tar.GZ", 'l', 'n', "x.tar.GZ"},
        {"Makefile", 'l', 'u', "makefile"},
        {".profile", 'u', 'n', ".profile"},
        {"o'abc", 'm', 'n', "O'Abc"},
        {"WE'LL GO", 'm', 'n', "We'll Go"},
        {"O'LL", 'm', 'n', "O'll"},
        {"D'A", 'm', 'n', "D'a"},
        {"mcdonald's menu", 'm', 'n', "Mcdonald's Menu"},
        {"2ND-take_three", 'm', 'n', "2nd-Take_Three"},
        {"a1b c", 'm', 'n', "A1b C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(NameCase::convert(Westring::fromUtf8(c.name), c.nameMode, c.extensionMode)),
                  c.expected);
    }
}

class CaseTest : public FileOpsTest {};

TEST_F(CaseTest, OneFileTakesTheChosenModes) {
    dir.write("src/readme.TXT", "x");
    read(left, source);
    cursorOn(left, "readme.TXT");
    pushKeys({'u', 'w', kbEnter});
    CaseCommand::run(left);
    EXPECT_EQ(test::namesIn(source), std::vector<std::string>{"README.txt"});
    // CaseMod records the name and extension modes as two letters. Here 'w' gives lower for the
    // extension.
    EXPECT_EQ(std::string(settings().CaseMod.c_str()), "ul");
    EXPECT_TRUE(seen("Change case of"));
}

TEST_F(CaseTest, RecursionChangesEverythingInsideATaggedDirectory) {
    dir.mkdir("src/Sub/Inner");
    dir.write("src/Sub/A.TXT", "x");
    dir.write("src/Sub/Inner/B.TXT", "x");
    dir.write("src/KEEP.TXT", "x");
    read(left, source);
    tag(left, {"Sub"});
    pushKeys({'l', 'w', 'r', kbEnter});
    CaseCommand::run(left);
    // Recursion renames the tagged directory and everything under it. The untagged "KEEP.TXT"
    // keeps its case.
    EXPECT_TRUE(exists(source + "/sub/a.txt"));
    EXPECT_TRUE(exists(source + "/sub/inner/b.txt"));
    EXPECT_TRUE(exists(source + "/KEEP.TXT"));
    EXPECT_TRUE(settings().CaseModRecurse);
}

TEST_F(CaseTest, FilesOnlyLeavesDirectoryNames) {
    dir.mkdir("src/DIR");
    dir.write("src/DIR/IN.C", "x");
    dir.write("src/OUT.C", "x");
    read(left, source);
    tag(left, {"DIR", "OUT.C"});
    pushKeys({'l', 'w', 'r', 'd', kbEnter});
    CaseCommand::run(left);
    // With 'd', the tagged directory keeps its name while the files inside it are lowered.
    EXPECT_TRUE(exists(source + "/DIR/in.c"));
    EXPECT_TRUE(exists(source + "/out.c"));
}

TEST_F(CaseTest, ANameTakenByAnotherFileIsNotOverwritten) {
    dir.write("src/README", "upper");
    dir.write("src/readme", "lower");
    read(left, source);
    cursorOn(left, "README");
    pushKeys({'l', kbEnter, kbEsc});
    CaseCommand::run(left);
    // Lowering "README" would land on the existing "readme". The rename is refused with "File
    // exists" and Esc closes the message.
    EXPECT_EQ(test::readFile(source + "/README"), "upper");
    EXPECT_EQ(test::readFile(source + "/readme"), "lower");
    EXPECT_TRUE(seen("File exists"));
}

TEST_F(CaseTest, EscStillRemembersTheModes) {
    dir.write("src/A.B", "x");
    read(left, source);
    cursorOn(left, "A.B");
    pushKeys({'m', 'e', kbEsc});
    CaseCommand::run(left);
    // Esc cancels the rename but keeps the modes chosen before it.
    EXPECT_EQ(std::string(settings().CaseMod.c_str()), "mn");
    EXPECT_TRUE(exists(source + "/A.B"));
}

} // namespace
