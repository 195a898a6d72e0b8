#include "console/CConsole.h"
#include "console/KeyCodes.h"
#include "panels/CMountPointList.h"
#include "panels/ConsoleDirReadFeedback.h"
#include "panels/DirReadProgress.h"

#include "PanelFixture.h"
#include "tests/support/screen/HeadlessScreen.h"

#include <chrono>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using paneltest::utf8;

namespace {

std::string table(const test::TempDir& dir) {
    return dir.write("mtab", "/dev/sda1 / ext4 rw,relatime 0 0\n"
                             "tmpfs /tmp tmpfs rw 0 0\n"
                             "proc /proc proc rw 0 0\n"
                             "/dev/sdb1 /home/user/My\\040Disk vfat rw 0 0\n"
                             "/dev/sdc1 /home ext3 rw 0 0\n"
                             "short-line\n");
}

} // namespace

TEST(CMountPointList, HidesTmpfsAndEmptyFileSystemsUnlessAllAreAsked) {
    struct statvfs fs;
    if (statvfs("/proc", &fs) != 0 || fs.f_blocks != 0) GTEST_SKIP() << "no /proc here";
    test::TempDir dir;
    std::string path = table(dir);
    CMountPointList list;
    ASSERT_TRUE(list.read(false, path.c_str()));
    std::vector<std::string> points;
    for (int i = 0; i < list.count(); ++i)
        points.push_back(utf8(list.peek(i)->mountPoint));
    EXPECT_EQ(points, (std::vector<std::string>{"/", "/home/user/My Disk", "/home"}));
    ASSERT_TRUE(list.read(true, path.c_str()));
    EXPECT_EQ(list.count(), 5);
    EXPECT_FALSE(list.changed());
    EXPECT_FALSE(list.read(true, (dir / "none").c_str()));
}

TEST(CMountPointList, LongestMountEndsAtASlash) {
    test::TempDir dir;
    std::string path = table(dir);
    CMountPointList list;
    ASSERT_TRUE(list.read(true, path.c_str()));
    struct Case {
        const wchar_t* path;
        const char* type;
    } cases[] = {
        {L"/home/user/My Disk/photos", "vfat"}, // the deeper of two nested mounts
        {L"/home/user", "ext3"},
        {L"/home", "ext3"},
        {L"/homework", "ext4"}, // "/home" is no prefix at a "/"
        {L"/", "ext4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(Westring(c.path)));
        const TMountPoint* mount = list.longestMount(Westring(c.path));
        ASSERT_NE(mount, nullptr);
        EXPECT_EQ(utf8(mount->type), c.type);
    }
}

TEST(CMountPointList, LaterMountOnTheSamePathHidesTheEarlierOne) {
    test::TempDir dir;
    std::string path = dir.write("mtab", "rootfs / rootfs rw 0 0\n"
                                         "/dev/sda1 / ext4 rw 0 0\n"
                                         "/dev/sdb1 /mnt ext3 rw 0 0\n"
                                         "/dev/sdc1 /mnt vfat rw 0 0\n");
    CMountPointList list;
    ASSERT_TRUE(list.read(true, path.c_str()));
    EXPECT_EQ(utf8(list.longestMount(L"/home/user")->type), "ext4");
    EXPECT_EQ(utf8(list.longestMount(L"/mnt/photos")->type), "vfat");
}

TEST(CMountPointList, FixtureTableChangeIsSeenByContents) {
    test::TempDir dir;
    std::string path = table(dir);
    CMountPointList list;
    ASSERT_TRUE(list.read(true, path.c_str()));
    EXPECT_FALSE(list.changed());
    dir.write("mtab", test::readFile(path)); // same contents, new time
    EXPECT_FALSE(list.changed());
    dir.write("mtab", test::readFile(path) + "/dev/sdd1 /mnt/usb vfat rw 0 0\n");
    EXPECT_TRUE(list.changed());
    EXPECT_TRUE(list.changed()); // until read again
    ASSERT_TRUE(list.read(true, path.c_str()));
    EXPECT_FALSE(list.changed());
    EXPECT_EQ(list.count(), 6);
}

namespace {

// Runs in a child with a private mount namespace: the list read before a
// tmpfs is mounted must notice the mount and, read again, give the new
// mount's type. Returns the number of the failed step, 0 when all passed.
int mountAfterStartUp(const std::string& point) {
    if (unshare(CLONE_NEWNS) != 0) return 100;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 101;
    CMountPointList list;
    if (!list.read(false)) return 1;
    if (list.changed()) return 3;
    if (mount("vn-test", point.c_str(), "tmpfs", 0, "size=1m") != 0) return 102;
    if (!list.changed()) return 4;
    if (!list.read(true)) return 6;
    const TMountPoint* mount = list.longestMount(Westring::fromUtf8((point + "/sub").c_str()));
    if (!mount || !mount->type.sameAs(L"tmpfs")) return 7;
    if (!list.read(false) || list.longestMount(Westring::fromUtf8(point.c_str()))->type.sameAs(L"tmpfs"))
        return 8; // tmpfs stays hidden from the chooser
    umount(point.c_str());
    if (!list.changed()) return 9;
    return 0;
}

} // namespace

TEST(CMountPointList, MountMadeAfterStartUpIsNoticed) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    test::TempDir dir;
    std::string point = dir.mkdir("mnt");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(mountAfterStartUp(point));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    int step = WEXITSTATUS(status);
    if (step == 100 || step == 101 || step == 102) GTEST_SKIP() << "no private mounts here";
    EXPECT_EQ(step, 0) << "failed at step " << step;
}

TEST(DirReadProgress, ShowsCountAndSpinnerAfterTheDelay) {
    test::HeadlessScreen screen(80, 25);
    volatile int count = 12345;
    DirReadProgress progress(&count, ProgressTiming{0, 20});
    for (int i = 0; i < 500 && !progress.windowShown(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    progress.stop();
    ASSERT_TRUE(progress.windowShown());
    std::string box = screen.text(22, 9, 57, 12);
    EXPECT_NE(box.find("Reading directory:"), std::string::npos) << box;
    EXPECT_NE(box.find("Files: 12345"), std::string::npos) << box;
}

TEST(ConsoleDirReadFeedback, BreakFlagAndErrorBox) {
    test::HeadlessScreen screen(80, 25);
    ConsoleDirReadFeedback feedback;
    feedback.armBreak();
    EXPECT_FALSE(feedback.breakRequested());
    pressBreak();
    EXPECT_TRUE(feedback.breakRequested());
    feedback.disarmBreak();
    EXPECT_FALSE(feedback.breakRequested());
    screen.pushKey(kbEnter);
    feedback.showError(L"/some/dir", ENOTDIR); // returns once the box is answered
    EXPECT_FALSE(screen.console().keyAvailable());
    EXPECT_EQ(screen.row(12), std::string(80, ' ')); // and the box is gone
}
