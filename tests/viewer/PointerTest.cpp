#include "tests/viewer/ViewerFixture.h"

#include <fstream>

namespace viewertest {
namespace {

std::string lines(int count) {
    return numberedLines(count, "r");
}

class PointerTest : public ViewerTest {
protected:
    PointerTest() : ViewerTest(40, 12) {}
    void run() {
        pushKey(kbEsc);
        ViewerLoop(*viewer, nullptr).run();
    }
};

TEST_F(PointerTest, WheelScrollsThreeRows) {
    open(lines(30));
    screen().pushWheel(5, 5, 1);
    run();
    EXPECT_EQ(text().substr(0, 3), "r4\n");
    screen().pushWheel(5, 5, -1);
    screen().pushWheel(5, 5, -1);
    run();
    EXPECT_EQ(viewer->top().line, 0);
}

TEST_F(PointerTest, ClickOnALabelActsAsItsKey) {
    open(lines(30));
    // "4Hex" is the fourth of ten labels on 40 columns: columns 12 to 15.
    screen().pushClick(13, 11);
    run();
    EXPECT_TRUE(viewer->hex());
    // A press on one label and a release on another does nothing.
    screen().pushPress(13, 11);
    screen().pushRelease(1, 11);
    run();
    EXPECT_TRUE(viewer->hex());
}

TEST_F(PointerTest, HoldingAButtonScrollsUntilTheRelease) {
    open(lines(30));
    screen().pushPress(20, 10);   // bottom third: down a row at a time
    screen().pushRelease(20, 10); // ends it after the first step
    run();
    EXPECT_EQ(text().substr(0, 3), "r2\n");
    screen().pushPress(20, 10, CConsole::TEvent::RightButton); // pages
    screen().pushRelease(20, 10, CConsole::TEvent::RightButton);
    run();
    EXPECT_EQ(text().substr(0, 4), "r11\n");
    // Top third: up, ending at the top by itself (the Esc that ends the
    // viewer comes only once it waits for a key again).
    screen().pushPress(20, 1);
    whenWaiting([this] { ViewerLoop(*viewer, nullptr).run(); });
    EXPECT_EQ(viewer->top().line, 0);
}

TEST_F(PointerTest, FollowModeShowsWhatIsAppendedWhileItWaits) {
    open("line 1\n");
    // The key reader calls this each time it is asked for a key: on the
    // second time (the first wait of follow mode) the file grows, and the
    // time-out that ends that wait shows the new end.
    int calls = 0;
    console().setClockRefresh([&] {
        if (++calls != 2) return;
        std::ofstream out(path, std::ios::app);
        for (int i = 2; i <= 20; ++i)
            out << "line " << i << "\n";
    });
    pushKey(kbAlt('f'));
    std::string shown;
    window().setStarvationLimit(1000);
    window().setFailureHandler([&](const std::string&) {
        if (shown.empty()) shown = screenText();
    });
    // The first Esc ends following, the next one the viewer.
    ViewerLoop(*viewer, nullptr).run();
    window().setStarvationLimit(HeadlessWindow::kDefaultStarvationLimitMs);
    console().setClockRefresh(nullptr);
    EXPECT_NE(shown.find("Follow Mode ON - ESC to cancel"), std::string::npos);
    EXPECT_EQ(text().substr(0, 8), "line 11\n");
    EXPECT_EQ(screenRow(10).substr(0, 8), "line 20 ");
}

TEST_F(ViewerTest, AltESwitchesTheEncoding) {
    open(std::string("h\0i\0\n\0", 6));
    EXPECT_EQ(viewer->encoding(), EncodingCodePage);
    keys({kbAlt('e'), kbAltDigit(6), kbEnter});
    EXPECT_EQ(viewer->encoding(), EncodingUtf16LE);
    EXPECT_EQ(text().substr(0, 3), "hi\n");
}

} // namespace
} // namespace viewertest
