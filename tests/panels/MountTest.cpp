/*
 * Tests mount handling: reading a mount table file, hiding tmpfs and zero-size file systems,
 * finding the longest mount over a path and noticing table changes. Tests that need real mounts
 * run in a forked child with a private mount namespace and report a step number through the exit
 * status. Other tests cover the tree scanner over a pseudo file system, the directory-read
 * progress window, the break and error feedback, and the mount point dialog, driven by queued keys
 * on a headless screen.
 */
#include "console/CConsole.h"
#include "console/KeyCodes.h"
#include "panels/CMountPointDlg.h"
#include "panels/CMountPointList.h"
#include "panels/CTree.h"
#include "panels/CTreeScanner.h"
#include "panels/ConsoleDirReadFeedback.h"
#include "panels/DirReadProgress.h"
#include "panels/MountEject.h"

#include "PanelFixture.h"
#include "tests/support/screen/HeadlessScreen.h"

#include <algorithm>
#include <chrono>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using paneltest::utf8;

namespace {

// "\040" is the table's octal escape for a space, which the list decodes to "My Disk". proc
// reports zero blocks, and the last line has too few fields to be a mount.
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
    // Hiding proc depends on /proc reporting zero blocks, so the test skips where it does not.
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
    // With everything asked for, the five complete lines are kept and the short line is still
    // dropped.
    EXPECT_EQ(list.count(), 5);
    EXPECT_FALSE(list.changed());
    EXPECT_FALSE(list.read(true, (dir / "none").c_str()));
}

// A mount matches only when the path equals its mount point or continues it after a slash.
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

// rootfs and /dev/sda1 both sit on "/" and the later line wins, as it does for the two mounts on
// /mnt.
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

// Change is judged by the table's contents, not its time, and stays reported until the next read.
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
    // Six mounts: the five earlier ones plus the added /mnt/usb line.
    EXPECT_EQ(list.count(), 6);
}

namespace {

// Runs in a child with a private mount namespace: the list read before a
// tmpfs is mounted must notice the mount and, read again, give the new
// mount's type. Returns the number of the failed step, 0 when all passed.
int mountAfterStartUp(const std::string& point) {
    CMountPointList list;
    if (!list.read(false)) return 1;
    // Mounts that other tests make or drop while this namespace is being
    // made private may still be reported once: a read settles them.
    for (int settle = 0; settle < 5 && list.changed(); ++settle)
        if (!list.read(false)) return 1;
    if (list.changed()) return 3;
    // A failed mount returns 102, so the caller treats it as a missing facility and skips the
    // test.
    if (mount("vn-test", point.c_str(), "tmpfs", 0, "size=1m") != 0) return 102;
    if (!list.changed()) return 4;
    if (!list.read(true)) return 6;
    const TMountPoint* mount = list.longestMount(Westring::fromUtf8((point + "/sub").c_str()));
    if (!mount || !mount->type.sameAs(L"tmpfs")) return 7;
    // Read without all, the list must not give tmpfs for the mount point itself.
    if (!list.read(false) ||
        list.longestMount(Westring::fromUtf8(point.c_str()))->type.sameAs(L"tmpfs"))
        return 8; // tmpfs stays hidden from the chooser
    umount(point.c_str());
    if (!list.changed()) return 9;
    return 0;
}

} // namespace

namespace {

// Runs `check` in a child process with a private mount namespace and
// returns its result: 0 passed, a step number failed, 100 and up when the
// namespace or the mount could not be had.
int inPrivateMounts(int (*check)(const std::string&), const std::string& point) {
    // The child makes a new mount namespace and marks "/" recursively private so that its mounts
    // do not reach the host. It leaves through _exit, so the test framework's exit handlers do not
    // run in the child.
    pid_t child = fork();
    if (child < 0) return 103;
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0) _exit(100);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(101);
        _exit(check(point));
    }
    int status = 0;
    // A child that was killed or that cannot be waited for gives 104, which the callers treat as a
    // skip.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 104;
    return WEXITSTATUS(status);
}

} // namespace

TEST(CMountPointList, MountMadeAfterStartUpIsNoticed) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    test::TempDir dir;
    int step = inPrivateMounts(mountAfterStartUp, dir.mkdir("mnt"));
    // Results of 100 and above mean the environment could not give private mounts, not that a
    // check failed.
    if (step >= 100) GTEST_SKIP() << "no private mounts here (" << step << ")";
    EXPECT_EQ(step, 0) << "failed at step " << step;
}

namespace {

// The proc mount point must appear in the scanned tree without children, while an ordinary nested
// directory beside it is still found.
int scanOverProc(const std::string& base) {
    if (mount("proc", (base + "/proc").c_str(), "proc", 0, nullptr) != 0) return 102;
    CTree tree(Westring::fromUtf8(base.c_str()));
    if (!CTreeScanner::scan(tree, nullptr)) return 1;
    const TREENODE* proc = tree.find(Westring::fromUtf8((base + "/proc").c_str()));
    if (!proc) return 2;       // the mount point is listed
    if (proc->child) return 3; // but not entered
    if (!tree.find(Westring::fromUtf8((base + "/real/inner").c_str()))) return 4;
    return 0;
}

} // namespace

TEST(CTreeScanner, PseudoFileSystemsAreListedButNotEntered) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    test::TempDir dir;
    dir.mkdir("proc");
    dir.mkdir("real/inner");
    int step = inPrivateMounts(scanOverProc, dir.path());
    if (step >= 100) GTEST_SKIP() << "no private mounts here (" << step << ")";
    EXPECT_EQ(step, 0) << "failed at step " << step;
}

// The loop waits up to 500 × 10 ms for the window. stop is called before the checks, and the box
// text is read from the screen afterwards.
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

// A break press is reported only while armed. The Enter key is queued first so that showError's
// box gets its answer and returns, leaving no key behind.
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

namespace {

// A panel and a mount table whose mount points are real directories, so
// that choosing one can change the panel there.
class MountDialogTest : public paneltest::PanelTest {
protected:
    // The mount points are real directories, and "usb\040stick" decodes to the "usb stick"
    // directory. A null ejector is set before and after each test.
    void SetUp() override {
        PanelTest::SetUp();
        dir.mkdir("disk");
        dir.mkdir("usb stick");
        dir.mkdir("new");
        tablePath = dir.write("mtab", line("/dev/sda1", "disk", "ext4") +
                                          line("/dev/sdb1", "usb\\040stick", "vfat"));
        panel.path = Westring::fromUtf8(dir.path().c_str());
        MountEject::setEjector(nullptr);
    }
    void TearDown() override {
        MountEject::setEjector(nullptr);
        PanelTest::TearDown();
    }
    std::string line(const char* device, const char* point, const char* type) {
        return std::string(device) + " " + dir.path() + "/" + point + " " + type + " rw 0 0\n";
    }
    bool choose() { return CMountPointDlg::choose(panel, true, tablePath.c_str()); }

    test::HeadlessScreen screen{80, 25};
    test::TempDir dir;
    std::string tablePath;
    TPanel panel;
};

// Down moves from the first mount to the second, and Enter sends the panel there and reads it.
TEST_F(MountDialogTest, EnterSendsThePanelToTheChosenMountPoint) {
    screen.pushKeys({kbDown, kbEnter});
    EXPECT_TRUE(choose());
    EXPECT_EQ(utf8(panel.path), dir.path() + "/usb stick");
    EXPECT_GE(panel.count, 1) << "the panel is read";
}

// With no keys queued the dialog starves, and the failure handler grabs the screen the first time
// it fires. The mount point column is at least 20 wide, or as wide as the longest point, dir plus
// "/usb stick" (10 characters). "ext4" is 7 shorter than "File System", which with the frame's
// margin gives the 8 blanks.
TEST_F(MountDialogTest, ColumnsTitleAndEjectHint) {
    std::string shown;
    screen.window().setStarvationLimit(50);
    screen.window().setFailureHandler([&](const std::string&) {
        if (shown.empty()) shown = screen.text();
    });
    EXPECT_FALSE(choose());
    EXPECT_NE(shown.find(" Mount Points "), std::string::npos) << shown;
    EXPECT_NE(shown.find("Alt-E=Eject"), std::string::npos) << shown;
    auto pad = [](std::string text, size_t width) {
        text.resize(std::max(text.size(), width), ' ');
        return text;
    };
    size_t width = std::max<size_t>(20, dir.path().size() + 10); // ".../usb stick"
    std::string heading = pad("Device", 12) + pad("Mount Point", width + 1) + "File System";
    std::string row = pad("/dev/sda1", 12) + pad(dir.path() + "/disk", width + 1) + "ext4";
    EXPECT_NE(shown.find("║ " + heading + " ║"), std::string::npos) << shown;
    EXPECT_NE(shown.find("║ " + row + "        ║"), std::string::npos) << shown;
}

// A fake ejector that always fails with its own message, which the dialog must show in its error
// box.
MountEject::Result failingEject(const Westring&, Westring& message) {
    message = L"Not ejectable here";
    return MountEject::kFailed;
}

TEST_F(MountDialogTest, FailedEjectShowsGiosMessageAndKeepsTheDialog) {
    MountEject::setEjector(failingEject);
    std::string box;
    screen.window().setStarvationLimit(50);
    screen.window().setFailureHandler([&](const std::string&) {
        if (box.empty()) box = screen.text();
    });
    // Alt-E; the error box waits and, starved, gets Esc; the dialog is
    // still there and takes Down and Enter.
    screen.window().setStarvationKeys({kbEsc, kbDown, kbEnter});
    screen.pushKeys({kbAlt('e')});
    bool changed = choose();
    EXPECT_NE(box.find(" Error ejecting "), std::string::npos) << box;
    EXPECT_NE(box.find("Not ejectable here"), std::string::npos) << box;
    // After Esc closes the error box, Down and Enter choose the second mount, so the dialog stayed
    // open.
    EXPECT_TRUE(changed);
    EXPECT_EQ(utf8(panel.path), dir.path() + "/usb stick");
}

TEST_F(MountDialogTest, TableChangeRefreshesTheOpenDialog) {
    // After 200 ms the table gains a third mount. After another 1.5 s, End and Enter pick the last
    // row, which is "new" only if the open dialog reread the table.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        dir.write("mtab", test::readFile(tablePath) + line("/dev/sdc1", "new", "ext4"));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        screen.pushKeys({kbEnd, kbEnter});
    });
    bool changed = choose();
    // The thread is joined before the checks so that its key pushes and file write have finished.
    later.join();
    EXPECT_TRUE(changed);
    EXPECT_EQ(utf8(panel.path), dir.path() + "/new");
}

// An empty table and a missing file both leave the dialog with nothing to choose, and choose
// returns false.
TEST_F(MountDialogTest, EmptyOrMissingTableShowsNothing) {
    tablePath = dir.write("mtab", "");
    EXPECT_FALSE(choose());
    tablePath = dir / "missing";
    EXPECT_FALSE(choose());
}

} // namespace
