/*
 * Checks that descript.ion files, one "name description" line per entry, follow entries through
 * copy, move and delete. It also checks that directory trees carry their own description files and
 * that names with blanks are quoted. The last test checks that an update waits while another
 * holder keeps a lock on the directory.
 */
#include "fileops/CopyCommand.h"
#include "fileops/DeleteCommand.h"
#include "fileops/DescriptionFiles.h"
#include "tests/fileops/FileOpsFixture.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <thread>

using namespace fileopstest;

namespace {

class DescriptionTest : public FileOpsTest {};

TEST_F(DescriptionTest, CopyMoveAndDeleteKeepDescriptionsInStep) {
    dir.write("src/a.txt", "a");
    dir.write("src/b.txt", "b");
    // The source line has several spaces after the name, to show that the copy normalises them.
    dir.write("src/descript.ion", "a.txt   The first file\nb.txt second\n");
    dir.write("dst/descript.ion", "a.txt stale line\nother kept\n");
    readBoth();
    cursorOn(left, "a.txt");
    pushKey(kbEnter);
    CopyCommand::run(left, right, 0);
    // The copy drops the target's stale a.txt line, keeps unrelated lines and appends the source
    // description with a single space. The source file is unchanged.
    EXPECT_EQ(test::readFile(target + "/descript.ion"), "other kept\na.txt The first file\n");
    EXPECT_EQ(test::readFile(source + "/descript.ion"), "a.txt   The first file\nb.txt second\n");

    readBoth();
    cursorOn(left, "b.txt");
    pushKey(kbEnter);
    CopyCommand::run(left, right, CopyCommand::kMove);
    EXPECT_EQ(test::readFile(target + "/descript.ion"),
              "other kept\na.txt The first file\nb.txt second\n");
    // The move carries b.txt's line to the target and removes it from the source.
    EXPECT_EQ(test::readFile(source + "/descript.ion"), "a.txt   The first file\n");

    read(left, source);
    cursorOn(left, "a.txt");
    pushKey(kbEnter);
    DeleteCommand::run(left, right);
    EXPECT_FALSE(exists(source + "/descript.ion")); // left empty, so removed
}

TEST_F(DescriptionTest, DirectoryTreesCarryTheirDescriptions) {
    dir.mkdir("src/d");
    dir.write("src/d/f", "f");
    dir.write("src/d/descript.ion", "f inner\n");
    dir.write("src/descript.ion", "d a directory\n");
    readBoth();
    cursorOn(left, "d");
    pushKey(kbEnter);
    CopyCommand::run(left, right, 0);
    // The copied tree keeps its inner description file, and the parent's line for d is added in
    // the target.
    EXPECT_EQ(test::readFile(target + "/d/descript.ion"), "f inner\n");
    EXPECT_EQ(test::readFile(target + "/descript.ion"), "d a directory\n");
}

TEST(DescriptionLineTest, NamesWithBlanksAreQuoted) {
    std::string name, description;
    const std::string line = DescriptionFiles::makeLine("two words", "text here");
    EXPECT_EQ(line, "\"two words\" text here");
    ASSERT_TRUE(DescriptionFiles::splitLine(line, name, description));
    EXPECT_EQ(name, "two words");
    EXPECT_EQ(description, "text here");
    // Tabs and spaces after an unquoted name together form one separator.
    ASSERT_TRUE(DescriptionFiles::splitLine("plain\t  tabbed", name, description));
    EXPECT_EQ(name, "plain");
    EXPECT_EQ(description, "tabbed");
}

TEST(DescriptionLockTest, WaitsForALockedFile) {
    test::TempDir dir;
    dir.write("f", "x");
    dir.write("descript.ion", "f locked\n");
    // Another instance holds the lock, which is taken on the directory.
    int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    // The lock is released after 120 ms. remove() must block until then and still succeed.
    std::thread unlock([fd] {
        usleep(120 * 1000);
        flock(fd, LOCK_UN);
    });
    DescriptionFiles descriptions;
    EXPECT_EQ(descriptions.remove(wide(dir / "f")), 0);
    unlock.join();
    close(fd);
    // Removing the only described name leaves the file empty, so it is deleted.
    EXPECT_FALSE(test::fileExists(dir / "descript.ion"));
}

} // namespace
