// Panels that follow changes other programs make to their directories.
#include "AppFixture.h"

#include "panels/DirWatch.h"

#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace test {
namespace {

class LivePanelTest : public AppTest {
protected:
    ~LivePanelTest() override {
        DirWatch::countsAsNetwork = nullptr;
        DirWatch::pollMs = DirWatch::kPollMs;
    }

    bool shows(const char* entryName) {
        return panel(0).indexOf(Westring::fromUtf8(entryName).c_str()) >= 0;
    }
    // How often the screen says `text`.
    int timesShown(const std::string& text) {
        std::string screen = m_screen.text();
        int times = 0;
        for (size_t at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1))
            ++times;
        return times;
    }
    bool exists(const std::string& name) {
        struct stat status;
        return lstat((m_tree + "/" + name).c_str(), &status) == 0;
    }

    void expectMadeAndRemovedShowWithCursorAndTagsKept() {
        cursorTo("b.c");
        keys({kbIns}); // tags b.c, cursor to zeta.md
        ASSERT_EQ(name(), "zeta.md");
        m_root.write("tree/new.txt", "n");
        followUntil([&] { return shows("new.txt"); });
        EXPECT_TRUE(shows("new.txt"));
        EXPECT_EQ(name(), "zeta.md");
        EXPECT_TRUE(panel(0).entries[panel(0).indexOf(L"b.c")]->tagged);
        ASSERT_EQ(unlink((m_tree + "/a.txt").c_str()), 0);
        followUntil([&] { return !shows("a.txt"); });
        EXPECT_FALSE(shows("a.txt"));
        EXPECT_EQ(name(), "zeta.md");
        EXPECT_EQ(panel(0).taggedCount, 1);
    }
};

TEST_F(LivePanelTest, FilesMadeAndRemovedElsewhereShowWithCursorAndTagsKept) {
    start();
    expectMadeAndRemovedShowWithCursorAndTagsKept();
}

// A directory longer than a page, scrolled: the first visible row stays
// while the cursor's entry moves within the page, and when the entry goes,
// the cursor takes the one that now stands in its row.
TEST_F(LivePanelTest, TheFirstVisibleRowStaysWhileTheListChangesAround) {
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d", i);
        m_root.write(std::string("tree/") + name, "");
    }
    start();
    cursorTo("f150"); // on the last row of the page
    keys({kbUp, kbUp, kbUp, kbUp, kbUp});
    ASSERT_EQ(name(), "f145");
    const int top = active().top;
    ASSERT_GT(top, 0);
    m_root.write("tree/f000a", ""); // sorts before the cursor, above the page
    followUntil([&] { return shows("f000a"); });
    EXPECT_EQ(name(), "f145");
    EXPECT_EQ(active().top, top);
    const int row = active().cursorRow;
    ASSERT_EQ(unlink((m_tree + "/f145").c_str()), 0);
    followUntil([&] { return !shows("f145"); });
    EXPECT_EQ(name(), "f146");
    EXPECT_EQ(active().top, top);
    EXPECT_EQ(active().cursorRow, row);
}

// A directory on a network file system is polled; the seam makes the
// fixture count as one.
TEST_F(LivePanelTest, OnANetworkFileSystemThePanelPollsAndFollowsAlike) {
    DirWatch::countsAsNetwork = [](const char*) { return true; };
    DirWatch::pollMs = 20;
    start();
    expectMadeAndRemovedShowWithCursorAndTagsKept();
}

TEST_F(LivePanelTest, WithAutoRefreshOffNothingChangesUntilCtrlR) {
    start();
    settings().AutoRefresh = false;
    m_root.write("tree/new.txt", "n");
    int waited = 0;
    followUntil([&] { return ++waited > 10; });
    EXPECT_FALSE(shows("new.txt"));
    keys({kbCtrl('r')});
    EXPECT_TRUE(shows("new.txt"));
}

// The information panel counts the files of the other panel's directory.
TEST_F(LivePanelTest, TheInformationPanelFollowsTheDirectoryItDescribes) {
    start();
    cursorTo("alpha");
    keys({kbCtrlPgDn, kbCtrl('l')});
    const auto infoShows = [&](const char* text) {
        return m_screen.text(40, 0, 79, 22).find(text) != std::string::npos;
    };
    ASSERT_TRUE(infoShows("1 file uses")) << m_screen.text(40, 0, 79, 22);
    m_root.write("tree/alpha/two.txt", "2");
    followUntil([&] { return infoShows("2 files use"); });
    EXPECT_TRUE(infoShows("2 files use")) << m_screen.text(40, 0, 79, 22);
}

// Unwatched while hidden, the panel reads its directory again once shown.
TEST_F(LivePanelTest, APanelShownAgainShowsWhatChangedWhileHidden) {
    start();
    loop().setPanelVisible(0, false);
    run();
    m_root.write("tree/new.txt", "n");
    loop().setPanelVisible(0, true);
    run();
    EXPECT_TRUE(shows("new.txt"));
}

TEST_F(LivePanelTest, ARemovedDirectorySendsThePanelToItsParentSayingSoOnce) {
    m_root.mkdir("tree/alpha/inner");
    start();
    cursorTo("alpha");
    keys({kbEnter});
    cursorTo("inner");
    keys({kbEnter});
    ASSERT_EQ(path(0), m_tree + "/alpha/inner");
    ASSERT_EQ(rmdir((m_tree + "/alpha/inner").c_str()), 0);
    ASSERT_EQ(unlink((m_tree + "/alpha/one.txt").c_str()), 0);
    ASSERT_EQ(rmdir((m_tree + "/alpha").c_str()), 0);
    followUntil([&] { return path(0) == m_tree; });
    EXPECT_EQ(path(0), m_tree);
    EXPECT_FALSE(shows("alpha"));
    EXPECT_EQ(timesShown("Directory no longer exists"), 1) << m_screen.text();
    keys({kbDown}); // seen
    EXPECT_EQ(timesShown("Directory no longer exists"), 0);
}

// The dialog's own key loop never re-reads a panel; the change waits for
// the main loop and shows once the dialog is closed.
TEST_F(LivePanelTest, ARefreshWaitsWhileADialogIsOpen) {
    start();
    bool shownUnderDialog = true;
    HeadlessWindow& window = m_screen.window();
    window.setStarvationLimit(50);
    window.setFailureHandler([&](const std::string&) {
        m_root.write("tree/new.txt", "n");
        std::this_thread::sleep_for(std::chrono::milliseconds(DirWatch::kGapMs + 100));
        shownUnderDialog = shows("new.txt") || m_screen.text().find("new.txt") != std::string::npos;
    });
    keys({kbF7}); // the make directory dialog, left with Esc when the keys run out
    window.setStarvationLimit(HeadlessWindow::kDefaultStarvationLimitMs);
    window.setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
    EXPECT_FALSE(shownUnderDialog);
    followUntil([&] { return shows("new.txt"); });
    EXPECT_TRUE(shows("new.txt"));
}

// The list still shows a.txt, which another program removed: F8 says so
// and everything else stays.
TEST_F(LivePanelTest, DeletingANameRemovedElsewhereReportsItAndDeletesNothingElse) {
    start();
    settings().AutoRefresh = false; // the list stays stale
    cursorTo("a.txt");
    ASSERT_EQ(unlink((m_tree + "/a.txt").c_str()), 0);
    std::string shown = screenWhenWaiting({kbF8, kbEnter});
    EXPECT_NE(shown.find("File not found"), std::string::npos) << shown;
    for (const char* other : {"alpha", "beta", "b.c", "zeta.md", ".hidden"})
        EXPECT_TRUE(exists(other)) << other;
}

// beta became a link to alpha: F8 on the stale directory entry leaves
// alpha and what it holds alone.
TEST_F(LivePanelTest, DeletingADirectoryReplacedByALinkLeavesTheLinkedDirectory) {
    start();
    settings().AutoRefresh = false;
    cursorTo("beta");
    ASSERT_EQ(rmdir((m_tree + "/beta").c_str()), 0);
    ASSERT_EQ(symlink("alpha", (m_tree + "/beta").c_str()), 0);
    screenWhenWaiting({kbF8, kbEnter});
    EXPECT_TRUE(exists("alpha/one.txt"));
}

// A name that held a file now holds a directory: the copy takes the
// directory with what it holds now.
TEST_F(LivePanelTest, CopyingAStaleNameCopiesWhatItHoldsNow) {
    start();
    settings().AutoRefresh = false;
    m_root.mkdir("target");
    cursorTo("zeta.md");
    ASSERT_EQ(unlink((m_tree + "/zeta.md").c_str()), 0);
    m_root.mkdir("tree/zeta.md");
    m_root.write("tree/zeta.md/inside", "now");
    std::string target = m_root.path() + "/target/";
    panel(1).path = Westring::fromUtf8(target.c_str());
    panel(1).reread = true;
    keys({kbF5, kbEnter}); // to the other panel's directory
    struct stat status;
    ASSERT_EQ(stat((target + "zeta.md/inside").c_str(), &status), 0);
    EXPECT_EQ(status.st_size, 3);
}

} // namespace
} // namespace test
