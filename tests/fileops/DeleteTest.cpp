/*
 * Drives DeleteCommand and MakeDirectoryCommand through queued keys on the fixture's two panels,
 * and checks what was asked and what remains on disk. Results come back as return codes: 0 when
 * the work completed, 27 when cancelled by Esc or an empty request, and EEXIST when the name is
 * taken. A question for which no key is queued fails the test, so some cases prove that a box was
 * never shown. Covered cases include confirmations for single and tagged entries, the typed-YES
 * question for non-empty trees, read-only policies, permission errors, links, the parent entry,
 * the named delete and directory creation.
 */
#include "fileops/DeleteCommand.h"
#include "fileops/MakeDirectoryCommand.h"
#include "tests/fileops/FileOpsFixture.h"
#include "tests/support/WithoutPrivileges.h"

#include <gtest/gtest.h>

using namespace fileopstest;

namespace {

class DeleteCommandTest : public FileOpsTest {
protected:
    // Builds a directory holding a file and a non-empty subdirectory, so that deleting it needs a
    // recursive removal.
    void makeTree(const std::string& name) {
        dir.mkdir("src/" + name + "/sub");
        dir.write("src/" + name + "/f", "f");
        dir.write("src/" + name + "/sub/g", "g");
    }
};

TEST_F(DeleteCommandTest, OneFileAfterTheFirstConfirmation) {
    dir.write("src/a", "a");
    dir.write("src/b", "b");
    read(left, source);
    cursorOn(left, "a");
    pushKey(kbEnter);
    // A single writable file needs one Enter, and the dialog has no read-only row.
    EXPECT_EQ(DeleteCommand::run(left, right), 0);
    EXPECT_TRUE(seen("Do you wish to delete"));
    EXPECT_FALSE(seen("Delete Read Only"));
    EXPECT_FALSE(exists(source + "/a"));
    EXPECT_TRUE(exists(source + "/b"));

    cursorOn(left, "b");
    pushKey(kbEsc);
    // Esc cancels with 27 and leaves b in place.
    EXPECT_EQ(DeleteCommand::run(left, right), 27);
    EXPECT_TRUE(exists(source + "/b"));
}

TEST_F(DeleteCommandTest, ReadOnlyEntryDialogLayout) {
    // Mode 0444 makes the entry read-only, which adds the Delete Read Only row to the dialog.
    chmod(dir.write("src/locked.txt", "x").c_str(), 0444);
    read(left, source);
    cursorOn(left, "locked.txt");
    std::string shown;
    // Captures the box region once, at the first wait for a key. Columns 16 to 63 and rows 4 to 11
    // give the 48 by 8 box pictured below.
    console().setClockRefresh([&] {
        if (shown.empty()) shown = screenText(16, 4, 63, 11);
    });
    pushKey(kbEsc);
    DeleteCommand::run(left, right);
    EXPECT_EQ(shown, test::picture(R"(
╔══════════════════════════════════════════════╗
║            Do you wish to delete             ║
║                  locked.txt                  ║
║                                              ║
║ Delete Read Only: (•) Ask ( ) All ( ) None   ║
║                                              ║
║              [ OK ]  [ Cancel ]              ║
╚══════════════════════════════════════════════╝)"));
    EXPECT_TRUE(exists(source + "/locked.txt"));
}

// Tagged entries bring a second question. In the first run, Esc at that second question deletes
// nothing, and the next run answers both with Enter.
TEST_F(DeleteCommandTest, TaggedEntriesNeedTwoConfirmations) {
    dir.write("src/a", "a");
    dir.write("src/b", "b");
    read(left, source);
    tag(left, {"a", "b"});
    pushKeys({kbEnter, kbEsc});
    DeleteCommand::run(left, right);
    EXPECT_TRUE(seen("You have selected 2 files"));
    EXPECT_TRUE(seen("You are deleting 2 selected files from"));
    EXPECT_TRUE(exists(source + "/a"));

    pushKeys({kbEnter, kbEnter});
    DeleteCommand::run(left, right);
    EXPECT_FALSE(exists(source + "/a"));
    EXPECT_FALSE(exists(source + "/b"));
}

TEST_F(DeleteCommandTest, ConfirmationsSevenAsksNothing) {
    settings().Confirmations = 7;
    dir.write("src/a", "a");
    makeTree("tree");
    read(left, source);
    tag(left, {"a", "tree"});
    DeleteCommand::run(left, right); // no keys queued: any question would fail the test
    EXPECT_FALSE(exists(source + "/a"));
    EXPECT_FALSE(exists(source + "/tree"));
}

// When keys is empty, the typed text is queued followed by Enter instead of the keys.
struct TreeCase {
    const char* name;
    std::vector<uint32_t> keys; // after the first confirmation
    const char* typed;
    bool deleted;
    bool filesOnly = false; // no subdirectory, so only the top can ask
};

// "yes" is accepted in lower case but "YE" is not. A directory holding only a file is still asked
// about.
TEST_F(DeleteCommandTest, TreeQuestionWantsYesTyped) {
    const TreeCase cases[] = {
        {"yes in lower case", {}, "yes", true},
        {"YE", {}, "YE", false},
        {"Esc", {kbEsc}, "", false},
        {"files only, no", {}, "no", false, true},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeTree("tree");
        if (c.filesOnly) {
            unlink((source + "/tree/sub/g").c_str());
            rmdir((source + "/tree/sub").c_str());
        }
        read(left, source);
        cursorOn(left, "tree");
        // Clearing screens keeps each case's seen() checks to its own run.
        screens.clear();
        pushKey(kbEnter);
        for (uint32_t key : c.keys)
            pushKey(key);
        if (c.keys.empty()) {
            pushText(c.typed);
            pushKey(kbEnter);
        }
        DeleteCommand::run(left, right);
        // The question names the top directory itself, not one inside it.
        EXPECT_TRUE(seen(" " + source + "/tree "));
        EXPECT_TRUE(seen("is not empty"));
        EXPECT_TRUE(seen("Type \"YES\""));
        // A tree that is kept must still hold its file untouched.
        EXPECT_EQ(!exists(source + "/tree"), c.deleted);
        if (!c.deleted) {
            EXPECT_EQ(test::readFile(source + "/tree/f"), "f");
        }
    }
}

TEST_F(DeleteCommandTest, TreeQuestionButtonsAndAllForTheRest) {
    // With this setting the tree question is answered by buttons instead of typed YES. The 'a' key
    // answers All, so the question appears once for both trees.
    settings().Confirmations = 16 | 2;
    makeTree("t1");
    makeTree("t2");
    read(left, source);
    tag(left, {"t1", "t2"});
    pushKeys({kbEnter, 'a'});
    DeleteCommand::run(left, right);
    EXPECT_EQ(timesSeen("Delete tree?"), 1);
    EXPECT_FALSE(seen("Type \"YES\""));
    EXPECT_FALSE(exists(source + "/t1"));
    EXPECT_FALSE(exists(source + "/t2"));
}

TEST_F(DeleteCommandTest, ReadOnlyPolicyNoneSkipsReadOnlyFiles) {
    for (const char* name : {"ro1", "rw1", "ro2", "rw2"})
        dir.write(std::string("src/") + name, "x");
    chmod((source + "/ro1").c_str(), 0444);
    chmod((source + "/ro2").c_str(), 0444);
    read(left, source);
    tag(left, {"ro1", "rw1", "ro2", "rw2"});
    // Alt+E picks None, so read-only files are skipped without asking while writable ones are
    // deleted.
    pushKeys({kbAlt('e'), kbEnter, kbEnter}); // None, OK, second confirmation
    DeleteCommand::run(left, right);
    EXPECT_TRUE(exists(source + "/ro1"));
    EXPECT_TRUE(exists(source + "/ro2"));
    EXPECT_FALSE(exists(source + "/rw1"));
    EXPECT_FALSE(exists(source + "/rw2"));
    EXPECT_FALSE(seen("File is Read Only"));
}

TEST_F(DeleteCommandTest, ReadOnlyQuestionAnswers) {
    for (const char* name : {"ro1", "ro2", "ro3"}) {
        dir.write(std::string("src/") + name, "x");
        chmod((source + "/" + name).c_str(), 0444);
    }
    read(left, source);
    tag(left, {"ro1", "ro2", "ro3"});
    // The two Enters pass both confirmations. Then 's' skips ro1 and 'a' deletes ro2 and ro3
    // without asking again, so the question is seen twice.
    pushKeys({kbEnter, kbEnter, 's', 'a'}); // skip the first, All for the rest
    DeleteCommand::run(left, right);
    EXPECT_EQ(timesSeen("File is Read Only, Delete anyway?"), 2);
    EXPECT_TRUE(exists(source + "/ro1"));
    EXPECT_FALSE(exists(source + "/ro2"));
    EXPECT_FALSE(exists(source + "/ro3"));
}

// Skipping the read-only g leaves sub non-empty. The rest of the tree goes without a "Directory
// not empty" box for its parents.
TEST_F(DeleteCommandTest, SkippedReadOnlyFileKeepsItsTreeWithoutAnotherBox) {
    makeTree("tree");
    chmod((source + "/tree/sub/g").c_str(), 0444);
    read(left, source);
    cursorOn(left, "tree");
    pushKeys({kbEnter, 'y', 'e', 's', kbEnter, 's'});
    DeleteCommand::run(left, right); // a further box would find no key and fail the test
    EXPECT_TRUE(seen("File is Read Only, Delete anyway?"));
    EXPECT_FALSE(seen("Directory not empty"));
    EXPECT_EQ(test::readFile(source + "/tree/sub/g"), "g");
    EXPECT_FALSE(exists(source + "/tree/f"));
}

TEST_F(DeleteCommandTest, FileInAnUnwritableDirectoryShowsTheErrorBox) {
    dir.mkdir("src/locked");
    dir.write("src/locked/f", "x");
    // A 0555 directory refuses unlinking its entries, which is reported as Access Denied rather
    // than as a read-only file.
    chmod((source + "/locked").c_str(), 0555);
    read(left, source + "/locked");
    cursorOn(left, "f");
    pushKeys({kbEnter, 's'});
    {
        // Dropping privileges in this scope makes the permission check apply even to a privileged
        // test run.
        WithoutPrivileges unprivileged(dir.path());
        ASSERT_TRUE(unprivileged.ok());
        DeleteCommand::run(left, right);
    }
    chmod((source + "/locked").c_str(), 0755);
    EXPECT_TRUE(seen("Access Denied"));
    EXPECT_FALSE(seen("File is Read Only"));
    EXPECT_TRUE(exists(source + "/locked/f"));
}

// A symlink to a directory is removed as a link: no tree question is asked and the target's
// contents survive.
TEST_F(DeleteCommandTest, LinkToADirectoryGoesAsALink) {
    makeTree("real");
    symlink("real", (source + "/link").c_str());
    read(left, source);
    cursorOn(left, "link");
    pushKey(kbEnter);
    DeleteCommand::run(left, right);
    EXPECT_FALSE(seen("is not empty"));
    EXPECT_FALSE(exists(source + "/link"));
    EXPECT_EQ(test::readFile(source + "/real/sub/g"), "g");
}

TEST_F(DeleteCommandTest, ParentEntryIsNeverDeleted) {
    read(left, source);
    ASSERT_GT(left.count, 0);
    cursorOn(left, "..");
    // Choosing ".." is refused with 27.
    EXPECT_EQ(DeleteCommand::run(left, right), 27);
    EXPECT_TRUE(exists(dir.path()));
}

// runNamed asks for a name, resolved in the panel's directory, instead of using the cursor.
TEST_F(DeleteCommandTest, ShiftF8DeletesANamedFile) {
    dir.write("src/victim", "v");
    read(left, source);
    pushText("victim");
    pushKey(kbEnter);
    DeleteCommand::runNamed(left, right);
    EXPECT_TRUE(seen("Delete the file:"));
    EXPECT_FALSE(exists(source + "/victim"));
}

class MakeDirectoryTest : public FileOpsTest {};

TEST_F(MakeDirectoryTest, CreatesAndPutsTheCursorOnIt) {
    // Blanks around the name are trimmed. A nested path is created inside an existing directory,
    // and the cursor goes to the part the panel lists.
    const struct {
        const char* typed;
        const char* made;
        const char* cursor;
    } cases[] = {
        {"  new dir  ", "new dir", "new dir"},
        {"existing/new", "existing/new", "existing"}, // on the part this panel lists
    };
    dir.write("src/a", "a");
    dir.mkdir("src/existing");
    dir.write("src/z", "z");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        read(left, source);
        cursorOn(left, "a");
        pushText(c.typed);
        pushKey(kbEnter);
        EXPECT_EQ(MakeDirectoryCommand::run(left), 0);
        EXPECT_TRUE(seen("Create the directory"));
        struct stat status;
        ASSERT_EQ(stat((source + "/" + c.made).c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        ASSERT_NE(left.current(), nullptr);
        EXPECT_EQ(utf8(left.current()->name()), c.cursor);
    }
}

TEST_F(MakeDirectoryTest, ExistingNamesAreReported) {
    dir.mkdir("src/d");
    dir.write("src/d/keep", "k");
    dir.write("src/f", "f");
    read(left, source);
    pushText("d");
    pushKeys({kbEnter, kbEnter});
    // Both an existing directory and an existing file yield EEXIST with different messages, and
    // neither is changed.
    EXPECT_EQ(MakeDirectoryCommand::run(left), EEXIST);
    EXPECT_TRUE(seen("Directory already exists"));
    EXPECT_EQ(test::readFile(source + "/d/keep"), "k");
    pushText("f");
    pushKeys({kbEnter, kbEnter});
    EXPECT_EQ(MakeDirectoryCommand::run(left), EEXIST);
    EXPECT_TRUE(seen("File already exists named"));
    EXPECT_EQ(test::readFile(source + "/f"), "f");
}

TEST_F(MakeDirectoryTest, EscOrEmptyNameDoesNothing) {
    read(left, source);
    pushKey(kbEsc);
    // Esc and a name of only blanks both cancel with 27.
    EXPECT_EQ(MakeDirectoryCommand::run(left), 27);
    pushText("   ");
    pushKey(kbEnter);
    EXPECT_EQ(MakeDirectoryCommand::run(left), 27);
}

} // namespace
