/*
 * Drives the attributes dialog on panel entries with queued keys and checks the resulting mode,
 * owner and group with stat. The PermissionGrid test exercises the box model directly. A single
 * file starts with its own bits; several files start every box as unchanged, so apply keeps
 * whatever bit a file already had.
 */
#include "fileops/AttributeCommand.h"
#include "fileops/PermissionGrid.h"
#include "tests/fileops/FileOpsFixture.h"
#include "tests/support/WithoutPrivileges.h"

#include <grp.h>

using namespace fileopstest;

namespace {

// Returns the permission and special bits, or 0 when stat fails.
mode_t modeOf(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class AttributeTest : public FileOpsTest {
protected:
    // Creates a one-byte file under src and gives it the requested mode.
    std::string file(const std::string& name, mode_t mode) {
        const std::string path = dir.write("src/" + name, "x");
        chmod(path.c_str(), mode);
        return path;
    }
};

TEST_F(AttributeTest, TypingDigitsOnTheRowsSetsTheMode) {
    const std::string path = file("a", 0600);
    read(left, source);
    cursorOn(left, "a");
    // The keys write one digit per row: 7 for user, 5 for group, 5 for other.
    pushKeys({'7', kbTab, '5', kbTab, '5', kbEnter});
    AttributeCommand::run(left);
    EXPECT_EQ(modeOf(path), 0755u);
    EXPECT_EQ(left.current()->mode & 07777, 0755);
    EXPECT_TRUE(seen(" File  Attributes "));
}

TEST_F(AttributeTest, LettersStepTheBoxesOfTheFocusedRow) {
    const std::string path = file("a", 0644);
    read(left, source);
    cursorOn(left, "a");
    // Other: x sets execute, w sets write, s sets sticky; user: r clears read.
    pushKeys({kbTab, kbTab, 'x', 'W', 's', kbShiftTab, kbShiftTab, 'r', kbEnter});
    AttributeCommand::run(left);
    EXPECT_EQ(modeOf(path), 01247u);
}

TEST_F(AttributeTest, TaggedFilesShowThreeStatesAndKeepUnchangedBits) {
    const std::string a = file("a", 0604);
    const std::string b = file("b", 0741);
    read(left, source);
    tag(left, {"a", "b"});
    std::string shown;
    // Keeps the first screen painted while the dialog waits for keys.
    console().setClockRefresh([&] {
        if (shown.empty()) shown = screenText();
    });
    // Tab moves to the group row and 'w' sets group write in both files. Every other bit stays, so
    // 0604 becomes 0624 and 0741 becomes 0761.
    pushKeys({kbTab, 'w', kbEnter});
    AttributeCommand::run(left);
    EXPECT_EQ(modeOf(a), 0624u);
    EXPECT_EQ(modeOf(b), 0761u);
    // The two modes differ, yet every user box shows the unchanged state.
    EXPECT_NE(shown.find("User   [·] [·] [·] [·]"), std::string::npos) << shown;
}

TEST_F(AttributeTest, OwnerAndGroupChange) {
    const std::string path = file("a", 0644);
    read(left, source);
    cursorOn(left, "a");
    if (getuid() != 0) {
        // An ordinary user may give a file only a group of their own.
        pushKeys({kbTab, kbTab, kbTab, kbTab});
        pushText(std::to_string(getegid()));
        pushKey(kbEnter);
        AttributeCommand::run(left);
        struct stat status;
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_gid, getegid());
        return;
    }
    const group* daemonGroup = getgrgid(1);
    ASSERT_NE(daemonGroup, nullptr);
    pushKeys({kbTab, kbTab, kbTab});
    pushText("65534");
    pushKey(kbTab);
    pushText(daemonGroup->gr_name);
    pushKey(kbEnter);
    AttributeCommand::run(left);
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 1u);
    EXPECT_EQ(left.current()->owner, 65534);
    // Changing owner and group leaves the mode alone.
    EXPECT_EQ(modeOf(path), 0644u);
}

TEST_F(AttributeTest, UnknownNamesAreRefused) {
    const std::string path = file("a", 0644);
    read(left, source);
    cursorOn(left, "a");
    pushKeys({'7', kbTab, kbTab, kbTab});
    pushText("no-such-user-here");
    // The first Enter submits and brings up the "Invalid user" message, and the second dismisses
    // it. The typed 7 is not applied either.
    pushKeys({kbEnter, kbEnter});
    AttributeCommand::run(left);
    EXPECT_TRUE(seen("Invalid user"));
    EXPECT_EQ(modeOf(path), 0644u);
}

TEST_F(AttributeTest, RefusalIsShownInARetryBox) {
    const std::string path = file("a", 0644);
    read(left, source);
    cursorOn(left, "a");
    {
        WithoutPrivileges unprivileged(dir.path());
        ASSERT_TRUE(unprivileged.ok());
        pushKeys({'7', kbTab, kbTab, kbTab});
        pushText("root");
        // 'r' retries the refused change, so the error appears twice. Esc then gives up.
        pushKeys({kbEnter, 'r', kbEsc});
        AttributeCommand::run(left);
    }
    EXPECT_EQ(timesSeen("Operation not permitted"), 2);
    EXPECT_TRUE(seen("Retry"));
    EXPECT_EQ(modeOf(path), 0644u);
}

TEST(PermissionGrid, DigitsLettersAndUnchangedBoxes) {
    PermissionGrid one = PermissionGrid::forMode(04711);
    EXPECT_EQ(one.apply(0), 04711u);
    one.applyDigit(PermissionGrid::kGroup, 6);
    one.step(PermissionGrid::kUser, PermissionGrid::kSpecial); // set-user-id off
    // 04711 with group set to 6 and set-user-id stepped off gives 0761.
    EXPECT_EQ(one.apply(0), 0761u);
    PermissionGrid several = PermissionGrid::forSeveral();
    EXPECT_EQ(several.apply(02754), 02754u);
    several.step(PermissionGrid::kOther, PermissionGrid::kRead); // unchanged -> set
    several.step(PermissionGrid::kGroup, PermissionGrid::kSpecial);
    several.step(PermissionGrid::kGroup, PermissionGrid::kSpecial); // set -> clear
    // 02750 loses set-group-id and gains other read, giving 0754.
    EXPECT_EQ(several.apply(02750), 0754u);
}

} // namespace
