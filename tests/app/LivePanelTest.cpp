// Panels that follow changes other programs make to their directories.
#include "AppFixture.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace test {
namespace {

class LivePanelTest : public AppTest {
protected:
    // What the main loop does between key waits, until `done` or two seconds.
    template <typename Done> void followUntil(Done done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            loop().followChanges();
            run();
        }
    }
    bool shows(const char* entryName) { return panel(0).indexOf(Westring::fromUtf8(entryName).c_str()) >= 0; }
};

TEST_F(LivePanelTest, FilesMadeAndRemovedElsewhereShowWithCursorAndTagsKept) {
    start();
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

TEST_F(LivePanelTest, WithAutoRefreshOffNothingChangesUntilCtrlR) {
    start();
    settings().AutoRefresh = false;
    m_root.write("tree/new.txt", "n");
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop().followChanges();
        run();
    }
    EXPECT_FALSE(shows("new.txt"));
    keys({kbCtrl('r')});
    EXPECT_TRUE(shows("new.txt"));
}

} // namespace
} // namespace test
