/*
 * Checks how a panel entry is opened. An association pattern picks the command, names go in
 * shell-quoted, an executable runs by its quoted path, and directories are not opened this way. It
 * also checks the X11 program check and the PATH search for programs. The fixture supplies a
 * temporary directory, a left panel, helpers that add entries, and conversion of command text for
 * comparison. The hostile-name tests run real commands and then look for files that any embedded
 * shell command would have created.
 */
#include "processes/Associations.h"
#include "processes/CommandActions.h"
#include "processes/GuiProgramTest.h"
#include "processes/ProgramLocator.h"
#include "foundation/FileNameCodec.h"
#include "tests/processes/ProcessTestFixture.h"
#include "tests/support/HostileNames.h"

#include <sys/stat.h>

namespace {

using test::fileExists;
using test::readFile;

class AssociationTest : public test::ProcessTest {};

TEST_F(AssociationTest, EnterOnATextFileRunsItsAssociation) {
    settings().Associations.push_back({L"*.txt", L"vi"});
    addEntry("a.txt");
    // The entry name is single-quoted when it is added after the associated program.
    EXPECT_EQ(wide(CommandActions::entryCommand(left)), "vi 'a.txt'");
    left.freeEntries();
    addEntry("b.doc");
    EXPECT_EQ(wide(CommandActions::entryCommand(left)), ""); // no match, not executable
    left.freeEntries();
    addEntry("sub", true);
    // A directory entry is not opened by this path, so openEntry returns false.
    EXPECT_FALSE(CommandActions::openEntry(left));
}

TEST_F(AssociationTest, FirstMatchWins) {
    // Patterns within one association are separated by "|". The first association in list order
    // that matches wins, even though the second also matches x.c.
    AssociationList list = {{L"*.c|*.h", L"first"}, {L"*.c", L"second"}};
    addEntry("x.c");
    EXPECT_EQ(wide(Associations::forEntry(list, *left.current())), "first");
    settings().ViewerAssociations = {{L"*.pdf", L"evince"}};
    // The viewer list matches regardless of case, so A.PDF fits *.pdf. The editor list is separate
    // and empty here.
    EXPECT_EQ(wide(Associations::viewerFor(L"A.PDF")), "evince");
    EXPECT_EQ(wide(Associations::editorFor(L"a.pdf")), "");
}

// File names holding shell syntax are opened as files; nothing else runs.
TEST_F(AssociationTest, HostileNamesOpenTheFileAndRunNothingElse) {
    std::vector<std::string> names = {"a;touch x.txt", "$(touch y).txt", "q'uote`touch z`.txt"};
    for (const std::string& name : test::hostileNames())
        names.push_back(name + ".txt");
    // ! stands for the quoted entry name. Each run copies that file to copied, so the copy's
    // contents show which file was opened.
    settings().Associations.push_back({L"*.txt", L"cp ! copied"});
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        dir.write(name, "contents of " + name);
        left.freeEntries();
        left.append(entry::create(FileNameCodec::toWide(name.c_str()).c_str()));
        int result = -1;
        // The contents check after each run proves the whole hostile name reached cp as one
        // argument.
        ASSERT_TRUE(CommandActions::openEntry(left, &result));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(readFile(dir / "copied"), "contents of " + name);
    }
    // None of the files that the commands embedded in the names would create may exist.
    EXPECT_FALSE(fileExists(dir / "x.txt"));
    EXPECT_FALSE(fileExists(dir / "y"));
    EXPECT_FALSE(fileExists(dir / "z"));
    EXPECT_FALSE(fileExists(dir / "MARK"));
}

TEST_F(AssociationTest, ExecutableRunsByItsQuotedPath) {
    const std::string name = "run me;touch hacked";
    dir.write(name, "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran.txt\"\n");
    chmod((dir / name).c_str(), 0755);
    addEntry(name);
    // With no association, the command is the executable's full path in single quotes, so the ";"
    // in its name stays part of the path.
    EXPECT_EQ(wide(CommandActions::entryCommand(left)), "'" + dir / name + "'");
    int result = -1;
    ASSERT_TRUE(CommandActions::openEntry(left, &result));
    EXPECT_EQ(result, 0);
    // The script writes ran.txt next to itself, which proves the quoted path ran the right file.
    EXPECT_EQ(readFile(dir / "ran.txt"), "ran\n");
    EXPECT_FALSE(fileExists(dir / "hacked"));
}

TEST_F(AssociationTest, GuiTestRunsNoCommandFromTheName) {
    // The loader is run directly: these names reach it as one argument.
    const std::string names[] = {"a;touch x", "$(touch y)", "-x;touch w"};
    // The tests change into the directory so that bare relative names refer to the files written
    // there.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    for (const std::string& name : names) {
        dir.write(name, "not a program");
        EXPECT_FALSE(GuiProgramTest::isGuiProgram(Westring::fromUtf8((dir / name).c_str())));
        // The name starting with "-" is also checked by its bare relative form.
        EXPECT_FALSE(GuiProgramTest::isGuiProgram(Westring::fromUtf8(name.c_str())));
    }
    EXPECT_FALSE(fileExists(dir / "x"));
    EXPECT_FALSE(fileExists(dir / "y"));
    EXPECT_FALSE(fileExists(dir / "w"));
}

TEST_F(AssociationTest, GuiTestTellsX11ProgramsFromTextPrograms) {
    if (!GuiProgramTest::loaderPath()) GTEST_SKIP() << "no dynamic loader known here";
    EXPECT_FALSE(GuiProgramTest::isGuiProgram(ProgramLocator::find(L"ls")));
    for (const wchar_t* program : {L"xclip", L"xdotool", L"xdpyinfo"}) {
        const Westring path = ProgramLocator::find(program);
        if (path.empty()) continue;
        EXPECT_TRUE(GuiProgramTest::isGuiProgram(path)) << wide(path);
        // One installed X11 tool is enough, so the test ends after checking the first one found.
        return;
    }
    GTEST_SKIP() << "no X11 program installed";
}

TEST_F(AssociationTest, FindProgram) {
    dir.mkdir("one");
    dir.mkdir("two");
    dir.write("two/tool", "");
    const Westring path = Westring::fromUtf8((dir / "one:" + dir / "two").c_str());
    // The search goes through the colon-separated directories in order, and tool is found only in
    // two.
    EXPECT_EQ(wide(ProgramLocator::find(L"tool", path)), dir / "two/tool");
    EXPECT_EQ(wide(ProgramLocator::find(L"none", path)), "");
    // A name that contains a slash is returned as it stands, even with an empty PATH.
    EXPECT_EQ(wide(ProgramLocator::find(Westring::fromUtf8((dir / "two/tool").c_str()), L"")),
              dir / "two/tool");
    ASSERT_EQ(chdir((dir / "two").c_str()), 0);
    // An empty PATH searches the working directory, which yields "./tool".
    EXPECT_EQ(wide(ProgramLocator::find(L"tool", L"")), "./tool"); // empty PATH is "."
    // tool is written without the chmod to 0755 used for the script earlier, and isExecutable
    // reports false for it.
    EXPECT_FALSE(ProgramLocator::isExecutable(Westring::fromUtf8((dir / "two/tool").c_str())));
}

} // namespace
