// What the running program shows while it reads a directory: the error box of
// a directory it cannot enter, the progress window of a slow read, and Break.
#include "AppFixture.h"

#include "panels/PanelReader.h"
#include "tests/support/WithoutPrivileges.h"

#include <chrono>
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

} // namespace
} // namespace test
