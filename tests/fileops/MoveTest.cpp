/*
 * Runs the Move command through the panel fixture with keys pushed ahead for its dialogs. Moves on
 * one file system are renames that keep inode numbers, including renames in place, overwrite
 * prompts, a directory moved into itself and directories merged. CrossDeviceTest mounts a 1 MiB
 * tmpfs on the destination, so moves there must copy and delete. It also gives disk-full errors,
 * which are answered with Retry, Skip or Cancel.
 */
#include "fileops/CopyCommand.h"
#include "tests/fileops/FileOpsFixture.h"

#include <gtest/gtest.h>

using namespace fileopstest;

namespace {

class MoveCommandTest : public FileOpsTest {};

TEST_F(MoveCommandTest, WithinAFileSystemRenamesKeepingTheInode) {
    dir.write("src/f", "data");
    dir.mkdir("src/d");
    dir.write("src/d/inner", "i");
    // Inode numbers taken before the move show afterwards that the entries were renamed, not
    // copied.
    const ino_t file = inodeOf(source + "/f");
    const ino_t directory = inodeOf(source + "/d");
    readBoth();
    tag(left, {"f", "d"});
    pushKey(kbEnter);
    CopyCommand::run(left, right, CopyCommand::kMove);
    // The directory counts among the "2 files".
    EXPECT_TRUE(seen("Move 2 files to"));
    EXPECT_EQ(inodeOf(target + "/f"), file);
    EXPECT_EQ(inodeOf(target + "/d"), directory);
    EXPECT_EQ(test::readFile(target + "/d/inner"), "i");
    EXPECT_FALSE(exists(source + "/f"));
    EXPECT_FALSE(exists(source + "/d"));
}

TEST_F(MoveCommandTest, RenameInPlacePutsTheCursorOnTheNewName) {
    dir.write("src/a", "a");
    dir.write("src/m", "m");
    readBoth();
    cursorOn(left, "a");
    // The typed text replaces the proposed target, and the result appears as source/zz, beside the
    // old name.
    pushText("zz");
    pushKey(kbEnter);
    CopyCommand::run(left, right, CopyCommand::kMove | CopyCommand::kRenameInPlace);
    EXPECT_TRUE(seen("Move/Rename \"a\" to"));
    EXPECT_EQ(test::readFile(source + "/zz"), "a");
    ASSERT_NE(left.current(), nullptr);
    EXPECT_EQ(utf8(left.current()->name()), "zz");
}

TEST_F(MoveCommandTest, RenameOntoAnExistingFileAsksAndNeverOverwritesSilently) {
    dir.write("src/a", "new");
    dir.write("dst/a", "old");
    readBoth();
    cursorOn(left, "a");
    // Enter accepts the dialog; the 's' answer to the overwrite prompt leaves both files as they
    // were.
    pushKeys({kbEnter, 's'});
    CopyCommand::run(left, right, CopyCommand::kMove);
    EXPECT_TRUE(seen("File already exists, Overwrite?"));
    EXPECT_FALSE(seen("All Older")); // moves do not offer it
    EXPECT_EQ(test::readFile(target + "/a"), "old");
    EXPECT_EQ(test::readFile(source + "/a"), "new");

    // Answering 'y' this time overwrites, and the source goes away.
    pushKeys({kbEnter, 'y'});
    CopyCommand::run(left, right, CopyCommand::kMove);
    EXPECT_EQ(test::readFile(target + "/a"), "new");
    EXPECT_FALSE(exists(source + "/a"));
}

TEST_F(MoveCommandTest, DirectoryIntoItselfIsRefusedAndNothingIsLost) {
    dir.mkdir("src/d/sub");
    dir.write("src/d/f", "f");
    read(left, source);
    cursorOn(left, "d");
    // The destination is passed as the fourth argument, and it lies inside the directory being
    // moved.
    const Westring into = wide(source + "/d/sub");
    pushKey(kbEnter);
    CopyCommand::run(left, right, CopyCommand::kMove, &into);
    EXPECT_TRUE(seen("Directory cannot be copied into itself"));
    EXPECT_EQ(test::readFile(source + "/d/f"), "f");
    EXPECT_FALSE(exists(source + "/d/sub/d"));
}

TEST_F(MoveCommandTest, DirectoryOntoAnExistingOneMergesEntryByEntry) {
    dir.mkdir("src/d");
    dir.write("src/d/one", "1");
    dir.mkdir("dst/d");
    dir.write("dst/d/two", "2");
    readBoth();
    cursorOn(left, "d");
    // 'y' confirms moving onto the existing d; its entry two must survive next to the arriving
    // one.
    pushKeys({kbEnter, 'y'});
    CopyCommand::run(left, right, CopyCommand::kMove);
    EXPECT_EQ(test::readFile(target + "/d/one"), "1");
    EXPECT_EQ(test::readFile(target + "/d/two"), "2");
    EXPECT_FALSE(exists(source + "/d"));
}

// A second file system: a small tmpfs on the destination.
class CrossDeviceTest : public FileOpsTest {
protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        // The tmpfs covers the fixture's target directory; without rights to mount it, every test
        // of this fixture is skipped.
        mount = std::make_unique<TmpfsMount>(target, "size=1m");
        if (!mount->mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here (" << mount->why()
                         << "); run as root to test copies across file systems";
    }
    void TearDown() override {
        // The mount is released before the base teardown, so the fixture's own cleanup runs on the
        // plain directory.
        mount.reset();
        FileOpsTest::TearDown();
    }
    std::unique_ptr<TmpfsMount> mount;
};

TEST_F(CrossDeviceTest, MoveCopiesThenDeletesTheSources) {
    dir.write("src/f", std::string(70000, 'f'));
    dir.mkdir("src/d/e");
    dir.write("src/d/e/g", "g");
    // A symbolic link in the tree must arrive as well, so a move across file systems has to
    // recreate it.
    symlink("f", (source + "/d/link").c_str());
    readBoth();
    tag(left, {"f", "d"});
    pushKey(kbEnter);
    CopyCommand::run(left, right, CopyCommand::kMove);
    EXPECT_EQ(test::readFile(target + "/f"), std::string(70000, 'f'));
    EXPECT_EQ(test::readFile(target + "/d/e/g"), "g");
    EXPECT_TRUE(exists(target + "/d/link"));
    EXPECT_FALSE(exists(source + "/f"));
    EXPECT_FALSE(exists(source + "/d"));
}

TEST_F(CrossDeviceTest, DiskFullOffersRetrySkipCancelAndKeepsOnlyCompleteFiles) {
    // 400 KiB plus 700 KiB exceeds the 1024 KiB tmpfs, so a1 fits and a2 runs out of room.
    const std::string part(400 * 1024, 'p');
    const std::string big(700 * 1024, 'b');
    dir.write("src/a1", part);
    dir.write("src/a2", big);
    dir.write("src/a3", "small");
    readBoth();
    tag(left, {"a1", "a2", "a3"});
    pushKeys({kbEnter, kbEsc}); // the dialog, then Cancel in the error box
    CopyCommand::run(left, right, 0);
    EXPECT_TRUE(seen("No room for"));
    EXPECT_TRUE(seen("Retry"));
    EXPECT_TRUE(seen("Skip"));
    EXPECT_EQ(test::readFile(target + "/a1"), part);
    // Neither the half-written a2 nor anything after the cancel is left in the target.
    EXPECT_FALSE(exists(target + "/a2"));
    EXPECT_FALSE(exists(target + "/a3"));
    EXPECT_EQ(test::readFile(source + "/a2"), big);
}

TEST_F(CrossDeviceTest, DiskFullSkipGoesOnWithTheNextFile) {
    dir.write("src/a1", std::string(400 * 1024, 'p'));
    dir.write("src/a2", std::string(700 * 1024, 'b'));
    dir.write("src/a3", "small");
    readBoth();
    tag(left, {"a1", "a2", "a3"});
    pushKeys({kbEnter, 's'});
    CopyCommand::run(left, right, 0);
    EXPECT_FALSE(exists(target + "/a2"));
    EXPECT_EQ(test::readFile(target + "/a3"), "small");
    // a1 and a3 were copied and untagged; the skipped a2 remains.
    EXPECT_EQ(left.taggedCount, 1); // a2 stays tagged
}

TEST_F(CrossDeviceTest, DiskFullRetrySucceedsOnceThereIsRoom) {
    // 600 KiB of filler plus the 500 KiB file exceed 1 MiB, so the first attempt fails until the
    // callback below removes the filler.
    dir.write("dst/filler", std::string(600 * 1024, 'f'));
    dir.write("src/f", std::string(500 * 1024, 'p'));
    readBoth();
    cursorOn(left, "f");
    // While the error box waits, the user makes room.
    console().setClockRefresh([this] {
        screens.push_back(screenText());
        if (screens.back().find("No room for") != std::string::npos)
            unlink((target + "/filler").c_str());
    });
    pushKeys({kbEnter, 'r'});
    CopyCommand::run(left, right, 0);
    EXPECT_TRUE(seen("No room for"));
    EXPECT_EQ(test::readFile(target + "/f"), std::string(500 * 1024, 'p'));
}

TEST_F(CrossDeviceTest, FailedMoveKeepsTheSource) {
    // At 1200 KiB the file cannot fit even on an empty 1 MiB tmpfs.
    dir.write("src/big", std::string(1200 * 1024, 'b'));
    readBoth();
    cursorOn(left, "big");
    pushKeys({kbEnter, 's'});
    CopyCommand::run(left, right, CopyCommand::kMove);
    EXPECT_TRUE(seen("No room for"));
    EXPECT_FALSE(exists(target + "/big"));
    EXPECT_EQ(test::readFile(source + "/big").size(), 1200u * 1024);
}

TEST_F(CrossDeviceTest, CancelledMoveKeepsTheSourceAndLeavesNoPartialCopy) {
    const std::string data(300 * 1024, 'c');
    dir.write("src/f", data);
    readBoth();
    cursorOn(left, "f");
    // No Esc is pushed; the cancel comes from ScriptedEscape, primed with a count of 2, during the
    // copy half of the move.
    ScriptedEscape::checksLeft() = 2;
    pushKey(kbEnter);
    CopyCommand::run(left, right, CopyCommand::kMove);
    EXPECT_FALSE(exists(target + "/f"));
    EXPECT_EQ(test::readFile(source + "/f"), data);
}

} // namespace
