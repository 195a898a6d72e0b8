/*
 * Covers the two find entry points. Alt-F7 opens the dialog with no results, and Alt-Shift-F7
 * shows results placed beforehand in the shared FindState.
 */
#include "AppFixture.h"

#include "console/KeyCodes.h"
#include "find/FindState.h"

namespace {

using FindCommandsTest = test::AppTest;

TEST_F(FindCommandsTest, AltF7OpensAnEmptyFindDialog) {
    start();
    const std::string screen = screenWhenWaiting({kbAltF7});
    EXPECT_NE(std::string::npos, screen.find(" File Find ")) << screen;
    EXPECT_NE(std::string::npos, screen.find("File(s) to find:")) << screen;
    EXPECT_NE(std::string::npos, screen.find("[ GoTo ]")) << screen;
    // The results list is shared, so it must be empty when the program has only just started.
    EXPECT_EQ(0, FindState::shared().results.count());
}

TEST_F(FindCommandsTest, AltShiftF7ShowsThePreviousResults) {
    start();
    std::unique_ptr<entry> e(entry::create(L"a.txt"));
    e->size = 10;
    FFEntryStore& results = FindState::shared().results;
    // The shared results are cleared before one entry is added, and cleared again at the end so
    // that later tests start empty.
    results.reset();
    results.add(*e, Westring::fromUtf8((m_tree + "/a.txt").c_str()), FindResult::kNoText);
    const std::string screen = screenWhenWaiting({kbAltShiftFn(7)});
    EXPECT_NE(std::string::npos, screen.find(m_tree + "/a.txt")) << screen;
    EXPECT_EQ(1, results.count());
    results.reset();
}

} // namespace
