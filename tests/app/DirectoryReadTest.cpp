// What the running program shows while it reads a directory: the error box of
// a directory it cannot enter, the progress window of a slow read, and Break.
#include "AppFixture.h"

#include "panels/DirReadWorker.h"
#include "panels/PanelReader.h"
#include "tests/support/WithoutPrivileges.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace test {
namespace {

// Enter on a directory the panel cannot read shows the error and leaves
// the panel where it was.
class UnreadableDirectoryTest : public AppTest {
protected:
    void expectEnterShows(const char* entryName, const char* message) {
        cursorTo(entryName);
        std::string shown;
        {
            WithoutPrivileges unprivileged(m_root.path());
            ASSERT_TRUE(unprivileged.ok());
            shown = screenWhenWaiting({kbEnter});
        }
        EXPECT_NE(shown.find(message), std::string::npos) << shown;
        EXPECT_EQ(path(0), m_tree);
    }
};

TEST_F(UnreadableDirectoryTest, DirectoryWithoutReadRight) {
    m_root.mkdir("tree/locked");
    chmod((m_tree + "/locked").c_str(), 0);
    start();
    expectEnterShows("locked", "Permission denied (13)");
}

TEST_F(UnreadableDirectoryTest, NameThatIsNoLongerADirectory) {
    m_root.mkdir("tree/replaced");
    start();
    settings().AutoRefresh = false; // the panel keeps the stale list
    ASSERT_EQ(rmdir((m_tree + "/replaced").c_str()), 0);
    m_root.write("tree/replaced", "now a file");
    expectEnterShows("replaced", "Not a directory (20)");
}

// Slow reads: entries come one at a time, and the test decides what happens
// between them.
class SlowReadTest : public AppTest {
protected:
    static constexpr int kEntries = 200;

    SlowReadTest() {
        m_root.mkdir("tree/many");
        for (int i = 0; i < kEntries; ++i)
            m_root.write("tree/many/f" + std::to_string(1000 + i), "");
        s_test = this;
    }
    ~SlowReadTest() override {
        PanelReader::afterEachEntry = nullptr;
        s_test = nullptr;
    }

    bool progressShown() { return m_screen.text().find("Reading directory:") != std::string::npos; }

    // After a few entries the read waits (boundedly) for the progress window.
    static void waitForProgressWindow(int count) {
        if (count != 20) return;
        for (int i = 0; i < 500 && !s_test->m_sawProgress; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            s_test->m_sawProgress = s_test->progressShown();
        }
    }
    // Break is pressed (as the window thread does) in the middle of the read.
    static void pressBreakAtThirty(int count) {
        if (count == 30) pressBreak();
    }

    static SlowReadTest* s_test;
    bool m_sawProgress = false;
};
SlowReadTest* SlowReadTest::s_test = nullptr;

TEST_F(SlowReadTest, ReadingWindowAppearsAfterASecondAndGoesAway) {
    start();
    cursorTo("many");
    PanelReader::afterEachEntry = waitForProgressWindow;
    keys({kbEnter});
    EXPECT_TRUE(m_sawProgress);
    EXPECT_FALSE(progressShown());
    EXPECT_EQ(panel(0).count, kEntries + 1);
}

TEST_F(SlowReadTest, BreakStopsTheReadAndKeepsWhatWasRead) {
    start();
    cursorTo("many");
    PanelReader::afterEachEntry = pressBreakAtThirty;
    keys({kbEnter});
    EXPECT_EQ(path(0), m_tree + "/many");
    EXPECT_GE(panel(0).count, 30);
    EXPECT_LT(panel(0).count, kEntries);
    EXPECT_EQ(name(), "..");
}


// A read whose file system stops answering: the reading thread stalls after
// its first entry, as in a status call that never returns, until the test
// lets it go at the end. Break must give the program back all the same.
class StalledReadTest : public AppTest {
protected:
    StalledReadTest() {
        m_root.mkdir("tree/stuck");
        for (int i = 0; i < 5; ++i)
            m_root.write("tree/stuck/f" + std::to_string(i), "");
        s_released = false;
        s_stalled = false;
    }
    ~StalledReadTest() override {
        DirReadWorker::afterEachScan = nullptr;
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_released = true;
        }
        s_gate.notify_all();
    }

    // Presses Break (as the window thread would) and holds the reading
    // thread, for at most a minute so that a broken test cannot hang.
    static void stall() {
        std::unique_lock<std::mutex> lock(s_mutex);
        if (s_released || s_stalled) return;
        s_stalled = true;
        pressBreak();
        s_gate.wait_for(lock, std::chrono::minutes(1), [] { return s_released; });
    }

    static std::mutex s_mutex;
    static std::condition_variable s_gate;
    static bool s_released;
    static bool s_stalled; // only the first read stalls
};
std::mutex StalledReadTest::s_mutex;
std::condition_variable StalledReadTest::s_gate;
bool StalledReadTest::s_released = false;
bool StalledReadTest::s_stalled = false;

TEST_F(StalledReadTest, BreakLeavesTheStuckReadAndTheNextKeyIsHandled) {
    start();
    cursorTo("stuck");
    DirReadWorker::afterEachScan = stall;
    keys({kbEnter});
    // Nothing came: the panel stays where it was, on the directory that hung.
    EXPECT_EQ(path(0), m_tree);
    EXPECT_EQ(name(), "stuck");
    EXPECT_GE(panel(0).count, 6);
    keys({kbTab});
    EXPECT_EQ(&active(), &panel(1));
    keys({kbF10, kbEnter});
    EXPECT_TRUE(loop().quitRequested());
}

} // namespace
} // namespace test
