// A mount whose server stops answering, as a network mount does when its
// server goes away: a real FUSE file system whose status calls never return.
// Entering it, a cd into it, a directory size or a find that reaches it
// must give the program back on Break or Esc; the mount points dialog, the
// information panel and a tree scan must not wait on it at all. Needs
// /dev/fuse (CI runs as root); skips without it.
#include "AppFixture.h"

#include "console/CConsole.h"
#include "panels/CMountPointList.h"
#include "panels/CTree.h"
#include "panels/CTreeScanner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace test {
namespace {

const char* const kPython = "/usr/bin/python3";

bool mounted(const std::string& path) {
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line))
        if (line.find(" " + path + " ") != std::string::npos) return true;
    return false;
}

class DeadMountTest : public AppTest {
protected:
    void SetUp() override {
        if (access("/dev/fuse", R_OK | W_OK) != 0 || access(kPython, X_OK) != 0)
            GTEST_SKIP() << "no FUSE here";
        m_mount = m_root.mkdir("tree/dead");
        m_state = m_root.mkdir("fusestate");
        const char* argv[] = {kPython, VARNEL_HANGING_FS, m_mount.c_str(), m_state.c_str(),
                              nullptr};
        if (posix_spawn(&m_server, kPython, nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0)
            m_server = 0;
        for (int i = 0; i < 200 && m_server > 0 && !mounted(m_mount); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (m_server <= 0 || !mounted(m_mount)) GTEST_SKIP() << "the FUSE server did not mount";
    }

    // Lazily unmounted and the server killed: the stuck calls then fail, and
    // nothing is left behind.
    void TearDown() override {
        if (!m_mount.empty() && mounted(m_mount)) {
            std::string command = "fusermount3 -u -z '" + m_mount + "' 2>/dev/null || umount -l '" +
                                  m_mount + "' 2>/dev/null";
            if (std::system(command.c_str()) != 0) ADD_FAILURE() << "could not unmount " << m_mount;
        }
        if (m_server > 0) {
            kill(m_server, SIGKILL);
            waitpid(m_server, nullptr, 0);
        }
    }

    // While it answers, the mount holds a directory "sub" and a "file".
    void answer(bool on) {
        const std::string file = m_state + "/answer";
        if (on)
            std::ofstream{file};
        else
            unlink(file.c_str());
    }
    // Waits until the server holds back an answer; false after half a
    // minute.
    bool waitUntilStuck() {
        const std::string file = m_state + "/stuck";
        for (int i = 0; i < 1500; ++i) {
            if (access(file.c_str(), F_OK) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Starts a find over the tree; once the search is stuck in the mount,
    // Esc or Break stops it and Esc leaves the dialog.
    void findThenStop(bool useBreak) {
        std::thread stopper([this, useBreak] {
            if (!waitUntilStuck()) return;
            if (!useBreak) {
                m_screen.pushKeys({kbEsc, kbEsc});
                return;
            }
            pressBreak();
            for (int i = 0; i < 1500 && breakFlag.load() == BreakRequested; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            m_screen.pushKey(kbEsc);
        });
        keys({kbAltF7, kbEnter});
        stopper.join();
        run();
        EXPECT_EQ(breakFlag.load(), BreakOff);
    }
    void quit() {
        keys({kbF10, kbEnter});
        EXPECT_TRUE(loop().quitRequested());
    }

    std::string m_mount;
    std::string m_state;
    pid_t m_server = 0;
};

// Presses Break, as the window thread does, once a read has kept it armed
// for a while; gives up after half a minute.
class BreakPresser {
public:
    BreakPresser()
        : m_thread([this] {
              int armedFor = 0;
              for (int i = 0; i < 1500 && !m_done; ++i) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  armedFor = breakFlag.load() == BreakArmed ? armedFor + 1 : 0;
                  if (armedFor < 15) continue;
                  pressBreak();
                  return;
              }
          }) {}
    ~BreakPresser() {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

TEST_F(DeadMountTest, BreakGivesBackTheProgramThenTabCdAndQuitWork) {
    start();
    cursorTo("dead");
    {
        BreakPresser presser;
        keys({kbEnter});
    }
    EXPECT_EQ(path(0), m_tree);
    EXPECT_EQ(name(), "dead");
    keys({kbTab});
    EXPECT_EQ(&active(), &panel(1));
    // The cd check waits on the dead mount too; Esc ends it once it is slow.
    type("cd dead/sub");
    keys({kbEnter, kbEsc});
    EXPECT_EQ(path(1), m_tree);
    quit();
}

TEST_F(DeadMountTest, MountPointsListTheDeadMountAndTheDialogWorks) {
    start();
    const std::string shown = screenWhenWaiting({kbAltF1});
    EXPECT_NE(shown.find("Mount Points"), std::string::npos) << shown;
    // Listed, not taken for a pseudo file system (the screen may be too
    // narrow for the whole path).
    CMountPointList list;
    ASSERT_TRUE(list.read(false));
    bool listed = false;
    for (int i = 0; i < int(list.count()); ++i)
        listed = listed || list.peek(i)->mountPoint == Westring::fromUtf8(m_mount.c_str());
    EXPECT_TRUE(listed);
    // screenWhenWaiting closed the dialog with Esc.
    keys({kbTab});
    EXPECT_EQ(&active(), &panel(1));
    quit();
}

TEST_F(DeadMountTest, InformationOnADeadMountSaysTheDriveCannotBeRead) {
    answer(true);
    start();
    cursorTo("dead");
    keys({kbEnter});
    ASSERT_EQ(path(0), m_mount);
    answer(false);
    keys({kbCtrl('l')});
    EXPECT_EQ(panel(1).kind, kPanelInfo);
    EXPECT_NE(m_screen.text(40, 0, 79, 22).find("Cannot read drive"), std::string::npos)
        << m_screen.text();
    keys({kbCtrl('l')});
    EXPECT_EQ(panel(1).kind, kPanelFiles);
    quit();
}

TEST_F(DeadMountTest, ArchivePanelKeepsItsListingWhenTheMountStopsAnswering) {
    answer(true);
    start();
    cursorTo("dead");
    keys({kbEnter});
    cursorTo("a.zip");
    keys({kbEnter});
    ASSERT_TRUE(active().inArchive());
    answer(false);
    keys({kbCtrl('r')});
    EXPECT_TRUE(active().inArchive());
    EXPECT_NE(m_screen.text(0, 0, 39, 22).find("member.txt"), std::string::npos)
        << m_screen.text();
    EXPECT_EQ(m_application->exitDirectory().toUtf8().c_str(), m_mount)
        << "the exit directory is known without asking the mount";
    keys({kbTab});
    EXPECT_EQ(&active(), &panel(1));
    quit();
}

TEST_F(DeadMountTest, DirectorySizeInTheDeadMountStopsOnBreak) {
    start();
    cursorTo("dead");
    {
        BreakPresser presser;
        keys({kbF3});
    }
    EXPECT_EQ(name(), "dead");
    keys({kbTab});
    EXPECT_EQ(&active(), &panel(1));
    quit();
}

TEST_F(DeadMountTest, FindThatReachesTheDeadMountStopsOnEsc) {
    start();
    findThenStop(false);
    keys({kbTab});
    EXPECT_EQ(&active(), &panel(1));
    quit();
}

TEST_F(DeadMountTest, FindThatReachesTheDeadMountStopsOnBreak) {
    start();
    findThenStop(true);
    keys({kbTab});
    EXPECT_EQ(&active(), &panel(1));
    quit();
}

TEST_F(DeadMountTest, TreeScanListsTheDeadMountWithoutEnteringIt) {
    CTree tree(Westring::fromUtf8(m_tree.c_str()));
    ASSERT_TRUE(CTreeScanner::scanApart(tree, [](int) { return false; }));
    const TREENODE* dead = tree.find(Westring::fromUtf8(m_mount.c_str()));
    ASSERT_NE(dead, nullptr);
    EXPECT_EQ(dead->child, nullptr);
    EXPECT_NE(tree.find(Westring::fromUtf8((m_tree + "/alpha").c_str())), nullptr);
}

} // namespace
} // namespace test
