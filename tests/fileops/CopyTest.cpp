/*
 * Runs copy, move and in-place rename through CopyCommand::run with queued dialog answers, then
 * inspects both directories on disk and the captured screens. The pattern test calls
 * DestinationName::applyPattern directly. run takes the source panel, the other panel, a mode such
 * as kMove or kRenameInPlace, and an optional preset destination. Its dialog reads the first
 * queued keys, and later keys answer overwrite, merge and error questions in the order they
 * appear. Tests that loop clear the captured screens so timesSeen counts only the current run.
 */
#include "fileops/CopyCommand.h"
#include "fileops/DestinationName.h"
#include "shell/History.h"
#include "tests/fileops/FileOpsFixture.h"

#include <gtest/gtest.h>

using namespace fileopstest;

namespace {

class CopyCommandTest : public FileOpsTest {};

struct PatternCase {
    const char* pattern;
    const char* name;
    const char* expected;
};

TEST(DestinationNameTest, RenamePatterns) {
    // Pattern characters line up with the name's characters by position. In "x*.txt" on "abc", x
    // replaces 'a' and '*' takes the rest, "bc". In "new_*" on "a.b", the '*' starts at position
    // 4, past the three-character name part, so it adds nothing.
    const PatternCase cases[] = {
        {"*.bak", "report.txt", "report.bak"}, {"a?c", "xyz", "ayc"},
        {"*", "report.txt", "report"},         {"*.*", "report.txt", "report.txt"},
        {"x*.txt", "abc.doc", "xbc.txt"},      {"?.?", "ab.cd", "a.c"},
        {"*.bak", "noext", "noext.bak"},       {"new_*", "a.b.c", "new_"},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.name);
        EXPECT_EQ(utf8(DestinationName::applyPattern(wide(c.pattern), wide(c.name))), c.expected);
    }
}

TEST_F(CopyCommandTest, SingleFileGoesToTheOtherPanelWithTimeAndMode) {
    const std::string file = dir.write("src/a.txt", "hello");
    chmod(file.c_str(), 0640);
    setTime(file, 1000000000);
    readBoth();
    cursorOn(left, "a.txt");
    // Enter accepts the proposed destination, which is the other panel's directory followed by
    // "/".
    pushKey(kbEnter);
    EXPECT_EQ(CopyCommand::run(left, right, 0), 0);
    EXPECT_TRUE(seen("Copy \"a.txt\" to"));
    EXPECT_TRUE(seen(target + "/"));
    EXPECT_EQ(test::readFile(target + "/a.txt"), "hello");
    struct stat status;
    ASSERT_EQ(stat((target + "/a.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(status.st_mtime, 1000000000);
    EXPECT_EQ(test::readFile(file), "hello");
    // The source stays, and both panels are marked for rereading.
    EXPECT_TRUE(left.reread && right.reread);
}

TEST_F(CopyCommandTest, ModesSurviveTheUmask) {
    const mode_t modes[] = {0666, 0444, 0755, 0600, 02755};
    std::vector<std::string> names;
    for (mode_t mode : modes) {
        const std::string name = "m" + std::to_string(mode);
        chmod(dir.write("src/" + name, "x").c_str(), mode);
        names.push_back(name);
    }
    chmod(dir.mkdir("src/d0755").c_str(), 0755);
    names.push_back("d0755");
    // Umask 027 would strip group write and all other-user bits from a newly made file. The copies
    // still have to end with each source mode exactly, including 02755, so the mode is set after
    // creation.
    const mode_t old = umask(027);
    readBoth();
    tag(left, names);
    pushKey(kbEnter);
    CopyCommand::run(left, right, 0);
    // Restores the umask so later tests create files with the usual bits.
    umask(old);
    for (mode_t mode : modes) {
        SCOPED_TRACE(mode);
        struct stat status;
        ASSERT_EQ(stat((target + "/m" + std::to_string(mode)).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
    }
    struct stat status;
    ASSERT_EQ(stat((target + "/d0755").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u); // made 0700 to be filled, then given its mode
}

TEST_F(CopyCommandTest, TaggedFilesWithARenamePatternAndUntaggedWhenDone) {
    dir.write("src/report.txt", "r");
    dir.write("src/notes.txt", "n");
    dir.write("src/other.txt", "o");
    readBoth();
    tag(left, {"report.txt", "notes.txt"});
    // The field takes the target path with "*.bak" as the name part, so each tagged file gets
    // ".bak" in place of its extension.
    pushText(target + "/*.bak");
    pushKey(kbEnter);
    EXPECT_EQ(CopyCommand::run(left, right, 0), 0);
    EXPECT_TRUE(seen("Copy 2 files to"));
    EXPECT_EQ(test::readFile(target + "/report.bak"), "r");
    EXPECT_EQ(test::readFile(target + "/notes.bak"), "n");
    EXPECT_FALSE(exists(target + "/other.bak"));
    // A finished copy removes the tags from the source panel.
    EXPECT_EQ(left.taggedCount, 0);
}

TEST_F(CopyCommandTest, TaggedEntriesNeedAnExistingDirectory) {
    dir.write("src/a", "a");
    dir.write("src/b", "b");
    readBoth();
    tag(left, {"a", "b"});
    const Westring missing = wide(target + "/nowhere");
    const Westring missingDir = wide(target + "/nowhere/");
    pushKey(kbEnter);
    CopyCommand::run(left, right, 0, &missing);
    // Several entries need a directory. A path without a trailing slash that does not exist is
    // refused as invalid, and with the slash it is refused as missing.
    EXPECT_TRUE(seen("Destination must be a valid directory"));
    pushKey(kbEnter);
    CopyCommand::run(left, right, 0, &missingDir);
    EXPECT_TRUE(seen("Directory does not exist"));
    EXPECT_FALSE(exists(target + "/nowhere"));
}

struct AnswerCase {
    const char* name;
    std::vector<uint32_t> keys;
    const char* first; // contents of the two destinations afterwards
    const char* second;
    int questions; // overwrite questions the user saw
};

// Two tagged files whose destinations both exist.
TEST_F(CopyCommandTest, OverwriteAnswers) {
    const AnswerCase cases[] = {
        {"OK then Skip", {'y', 's'}, "new1", "old2", 2},
        {"All", {'a'}, "new1", "new2", 1},
        {"None", {'e'}, "old1", "old2", 1},
        {"Esc cancels the rest", {kbEsc}, "old1", "old2", 1},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("src/f1", "new1");
        dir.write("src/f2", "new2");
        dir.write("dst/f1", "old1");
        dir.write("dst/f2", "old2");
        readBoth();
        tag(left, {"f1", "f2"});
        // Clears captured screens so the question count covers this case only.
        screens.clear();
        pushKey(kbEnter); // the dialog
        for (uint32_t key : c.keys)
            pushKey(key);
        CopyCommand::run(left, right, 0);
        EXPECT_EQ(test::readFile(target + "/f1"), c.first);
        EXPECT_EQ(test::readFile(target + "/f2"), c.second);
        EXPECT_EQ(timesSeen("File already exists, Overwrite?"), c.questions);
    }
}

TEST_F(CopyCommandTest, PolicyNeverAndAlwaysFromTheDialog) {
    dir.write("src/f1", "new");
    dir.write("src/f2", "new");
    dir.write("dst/f1", "old");
    readBoth();
    tag(left, {"f1", "f2"});
    // Alt-E picks Never in the dialog's overwrite group, so the existing f1 stays and only f2 is
    // written.
    pushKeys({kbAlt('e'), kbEnter}); // Never
    CopyCommand::run(left, right, 0);
    EXPECT_EQ(test::readFile(target + "/f1"), "old");
    EXPECT_EQ(test::readFile(target + "/f2"), "new");

    readBoth();
    tag(left, {"f1", "f2"});
    // Alt-A picks Always, so f1 is replaced without any question.
    pushKeys({kbAlt('a'), kbEnter}); // Always
    CopyCommand::run(left, right, 0);
    EXPECT_EQ(test::readFile(target + "/f1"), "new");
    EXPECT_FALSE(seen("File already exists"));
}

TEST_F(CopyCommandTest, IfOlderSkipsNewerAndSameTimeAndReplacesOlder) {
    const time_t when = 1700000000;
    for (const char* name : {"same", "newer", "older"}) {
        setTime(dir.write(std::string("src/") + name, "new"), when);
    }
    setTime(dir.write("dst/same", "old"), when);
    setTime(dir.write("dst/newer", "old"), when + 3600);
    setTime(dir.write("dst/older", "old"), when - 86400);
    readBoth();
    tag(left, {"same", "newer", "older"});
    pushKeys({kbAlt('l'), kbEnter}); // If Older
    CopyCommand::run(left, right, 0);
    EXPECT_EQ(test::readFile(target + "/same"), "old");
    EXPECT_EQ(test::readFile(target + "/newer"), "old");
    // Only a destination strictly older than its source is replaced. The same time and a later
    // time both keep "old".
    EXPECT_EQ(test::readFile(target + "/older"), "new");
    EXPECT_FALSE(seen("File already exists"));
}

TEST_F(CopyCommandTest, AllOlderAnswerTurnsOnIfOlder) {
    const time_t when = 1700000000;
    setTime(dir.write("src/a", "new"), when);
    setTime(dir.write("src/b", "new"), when);
    setTime(dir.write("dst/a", "old"), when - 86400);
    setTime(dir.write("dst/b", "old"), when + 86400);
    readBoth();
    tag(left, {"a", "b"});
    // 'd' answers the first question for "a", whose copy is older, and turns on If Older for the
    // rest. "b" is newer, so it is skipped without a second question.
    pushKeys({kbEnter, 'd'});
    CopyCommand::run(left, right, 0);
    EXPECT_EQ(test::readFile(target + "/a"), "new");
    EXPECT_EQ(test::readFile(target + "/b"), "old");
    EXPECT_EQ(timesSeen("File already exists, Overwrite?"), 1);
}

TEST_F(CopyCommandTest, MergeAllMergesLaterDirectoriesWithoutAsking) {
    for (const char* d : {"d1", "d2", "d3"}) {
        dir.mkdir(std::string("src/") + d);
        dir.mkdir(std::string("dst/") + d);
        dir.write(std::string("src/") + d + "/new", d);
        dir.write(std::string("dst/") + d + "/old", d);
    }
    readBoth();
    tag(left, {"d1", "d2", "d3"});
    // 'a' at the first merge question merges all three directories. The files already in them stay
    // beside the new ones.
    pushKeys({kbEnter, 'a'});
    CopyCommand::run(left, right, 0);
    EXPECT_EQ(timesSeen("Directory already exists, merge with source?"), 1);
    for (const char* d : {"d1", "d2", "d3"}) {
        EXPECT_EQ(test::readFile(target + "/" + d + "/new"), d);
        EXPECT_EQ(test::readFile(target + "/" + d + "/old"), d);
    }
}

TEST_F(CopyCommandTest, MergeQuestionSkipLeavesTheDirectoryAlone) {
    dir.mkdir("src/d");
    dir.write("src/d/new", "x");
    dir.mkdir("dst/d");
    readBoth();
    cursorOn(left, "d");
    pushKeys({kbEnter, 's'});
    CopyCommand::run(left, right, 0);
    EXPECT_TRUE(seen("Directory already exists, merge with source?"));
    // 's' skips the existing directory, so nothing of the source's contents is copied into it.
    EXPECT_FALSE(exists(target + "/d/new"));
}

TEST_F(CopyCommandTest, DirectoryIntoItselfCopiesNothing) {
    const struct {
        const char* destination;
        bool refused;
        const char* copied; // a file the copy makes when it is not refused
    } cases[] = {
        {"d/sub", true, "d/sub/d/f"},
        {"d2", false, "d2/f"}, // a sibling whose name starts with the source's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        dir.mkdir("src/d/sub");
        dir.write("src/d/f", "x");
        read(left, source);
        cursorOn(left, "d");
        screens.clear();
        const Westring into = wide(source + "/" + c.destination);
        pushKey(kbEnter);
        CopyCommand::run(left, right, 0, &into);
        EXPECT_EQ(seen("Directory cannot be copied into itself"), c.refused);
        EXPECT_EQ(exists(source + "/" + c.copied), !c.refused);
    }
}

TEST_F(CopyCommandTest, FileOntoItself) {
    dir.write("src/f", "keep");
    read(left, source);
    cursorOn(left, "f");
    const Westring same = wide(source + "/f");
    // One Enter each for the two dialogs below.
    pushKeys({kbEnter, kbEnter});
    // The first call moves f onto its own path. The second copies it into its own directory, which
    // gives the same name.
    CopyCommand::run(left, right, CopyCommand::kMove, &same);
    const Westring sameDir = wide(source);
    CopyCommand::run(left, right, 0, &sameDir);
    EXPECT_EQ(timesSeen("File cannot overwrite itself"), 2);
    EXPECT_EQ(test::readFile(source + "/f"), "keep");
}

// Policy Always must not destroy the source through another name for it.
TEST_F(CopyCommandTest, OverwritingNeverReachesTheSourceThroughOtherNames) {
    dir.write("src/f", "keep");
    dir.write("src/g", "gee");
    link((source + "/f").c_str(), (target + "/f").c_str());
    symlink((source + "/g").c_str(), (target + "/g").c_str());
    readBoth();
    tag(left, {"f", "g"});
    // Alt-A selects Always. The two Enters answer the dialog and the refusal message.
    pushKeys({kbAlt('a'), kbEnter, kbEnter});
    CopyCommand::run(left, right, 0);
    // The hard link is the same file as the source, so it is refused. The symbolic link is only a
    // name, so it is replaced by a copy of the source's contents.
    EXPECT_TRUE(seen("File cannot overwrite itself"));
    EXPECT_EQ(test::readFile(source + "/f"), "keep");
    EXPECT_EQ(test::readFile(source + "/g"), "gee");
    struct stat status;
    ASSERT_EQ(lstat((target + "/g").c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode)); // the link was replaced by a copy
    EXPECT_EQ(test::readFile(target + "/g"), "gee");
}

TEST_F(CopyCommandTest, LinksAreCopiedAsLinks) {
    dir.write("src/real", "data");
    dir.mkdir("src/realdir");
    symlink("real", (source + "/file-link").c_str());
    symlink("realdir", (source + "/dir-link").c_str());
    symlink("missing", (source + "/dangling").c_str());
    dir.mkdir("src/tree");
    symlink("../real", (source + "/tree/inner").c_str());
    readBoth();
    tag(left, {"file-link", "dir-link", "dangling", "tree"});
    pushKey(kbEnter);
    CopyCommand::run(left, right, 0);
    // readlink adds no terminator, so only the first n bytes are compared.
    char buffer[64];
    for (auto [name, expected] :
         std::vector<std::pair<std::string, std::string>>{{"file-link", "real"},
                                                          {"dir-link", "realdir"},
                                                          {"dangling", "missing"},
                                                          {"tree/inner", "../real"}}) {
        SCOPED_TRACE(name);
        ssize_t n = readlink((target + "/" + name).c_str(), buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        EXPECT_EQ(std::string(buffer, n), expected);
    }
}

TEST_F(CopyCommandTest, CaseFilterLowersNamesInsideCopiedDirectories) {
    dir.mkdir("src/Dir");
    dir.write("src/Dir/UPPER.TXT", "u");
    readBoth();
    if (left.fileSystemType.empty()) GTEST_SKIP() << "the mount table names no file system here";
    // The filter lists the source panel's own file system type, so that filter applies to this
    // copy. Names inside the copied directory are lowered, while "Dir" itself keeps its case.
    settings().CaseFilter = Westring(L"vfat ") + left.fileSystemType;
    cursorOn(left, "Dir");
    pushKey(kbEnter);
    CopyCommand::run(left, right, 0);
    EXPECT_EQ(test::readFile(target + "/Dir/upper.txt"), "u");
}

TEST_F(CopyCommandTest, ShiftF5ProposesTheEntryName) {
    dir.write("src/a.txt", "a");
    readBoth();
    cursorOn(left, "a.txt");
    // The typed name replaces the proposed entry name, and the copy stays in the source directory.
    pushText("b.txt");
    pushKey(kbEnter);
    CopyCommand::run(left, right, CopyCommand::kRenameInPlace);
    EXPECT_EQ(test::readFile(source + "/b.txt"), "a");
    EXPECT_FALSE(exists(target + "/b.txt"));
}

TEST_F(CopyCommandTest, EscInTheDialogDoesNothing) {
    dir.write("src/a", "a");
    readBoth();
    cursorOn(left, "a");
    pushKey(kbEsc);
    // Esc in the dialog returns 27, the key's code, and copies nothing.
    EXPECT_EQ(CopyCommand::run(left, right, 0), 27);
    EXPECT_FALSE(exists(target + "/a"));
}

TEST_F(CopyCommandTest, CancelDuringAFileLeavesNoPartialDestination) {
    // Ten 32768-byte blocks and five more bytes, so the copy makes several checks before it ends.
    const std::string big(10 * 32768 + 5, 'b');
    dir.write("src/big", big);
    dir.write("src/later", "l");
    readBoth();
    tag(left, {"big", "later"});
    // The third check returns Esc while "big" is still being written.
    ScriptedEscape::checksLeft() = 3; // Esc after a few blocks of the first file
    pushKey(kbEnter);
    CopyCommand::run(left, right, 0);
    EXPECT_FALSE(exists(target + "/big"));
    EXPECT_FALSE(exists(target + "/later"));
    EXPECT_EQ(test::readFile(source + "/big"), big);
    // The partial "big" is removed and "later" is never started, and the operation state goes back
    // to idle.
    EXPECT_EQ(OperationState::state(), OperationState::kIdle);
}

} // namespace

namespace {

class CopyDialogTest : public FileOpsTest {};

TEST_F(CopyDialogTest, DirHistPutsTheChosenDirectoryIntoTheField) {
    dir.write("src/a", "a");
    const std::string elsewhere = dir.mkdir("elsewhere");
    readBoth();
    cursorOn(left, "a");
    History::Store& directories = History::current().directories();
    // Starts from an empty directory history so the list holds only the two entries added below,
    // with the source as the newest.
    directories.clear();
    History::current().addDirectory(wide(elsewhere));
    History::current().addDirectory(wide(source));
    // Dir Hist, one up from the newest entry, Enter in the list, OK.
    pushKeys({kbAlt('h'), kbUp, kbEnter, kbEnter});
    CopyCommand::run(left, right, 0);
    // Empties the history again so later tests do not see these entries.
    directories.clear();
    EXPECT_TRUE(seen(" Directory History "));
    EXPECT_EQ(test::readFile(elsewhere + "/a"), "a");
    EXPECT_FALSE(exists(target + "/a"));
}

TEST_F(CopyDialogTest, TaggedLayoutWithTheOverwriteGroup) {
    dir.write("src/a", "a");
    dir.write("src/b", "b");
    readBoth();
    tag(left, {"a", "b"});
    std::string shown;
    console().setClockRefresh([&] {
        // Captures the dialog box from the first screen painted while it waits for keys.
        if (shown.empty()) shown = screenText(2, 4, 77, 12);
    });
    pushKey(kbEsc);
    CopyCommand::run(left, right, 0);
    const std::string field = target + "/";
    // The field line is padded to 72 columns, the inner width of the box.
    EXPECT_EQ(shown, test::picture((R"(
╔══════════════════════════════════════════════════════════════════════════╗
║ Copy 2 files to                                                          ║
║                                                                          ║
║ )" + field + std::string(72 - field.size(), ' ') +
                                    R"( ║
║                                                                          ║
║ Overwrite (•) Ask    ( ) Always ( ) Never  ( ) If Older                  ║
║                                                                          ║
║              [ OK ]  [ Cancel ]  [ F10-Tree ]  [ Dir Hist ]              ║
╚══════════════════════════════════════════════════════════════════════════╝)")
                                       .c_str()));
}

} // namespace
