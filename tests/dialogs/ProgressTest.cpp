#include <atomic>
#include <cmath>
#include <string>

#include "dialogs/FileReadProgress.h"
#include "dialogs/ProgressIndicator.h"
#include "foundation/Event.h"
#include "tests/support/screen/ScreenTest.h"

namespace {

using test::picture;

// Delays far beyond any test: the worker never gets to show anything on its
// own, whatever the machine's speed.
constexpr ProgressTiming kNeverShows{3600u * 1000u, 250u};

class ProgressTest : public test::ScreenTest {};

TEST_F(ProgressTest, OperationEndingBeforeTheDelayShowsNothing) {
    const std::string before = screenText();
    window().resetCounts();
    std::atomic<uint64_t> done{0}, total{1000};
    {
        FileReadProgress progress(L"/tmp/file", &done, &total, kNeverShows);
        for (int i = 0; i < 1000; ++i)
            done += 1;
        progress.stop();
        EXPECT_FALSE(progress.windowShown());
    }
    EXPECT_EQ(window().paintCount(), 0);
    EXPECT_EQ(screenText(), before);
}

// Counts update calls and lets the test wait for the third one.
class CountingProgress : public ProgressIndicatorThread {
public:
    explicit CountingProgress(Timing timing) : ProgressIndicatorThread(timing) { start(); }
    ~CountingProgress() override { stop(); }
    std::atomic<int> updates{0};
    Event thirdUpdate;

protected:
    void update() override {
        if (++updates == 3) thirdUpdate.signal();
    }
};

TEST_F(ProgressTest, SlowOperationIsUpdatedUntilStopped) {
    CountingProgress progress(ProgressTiming{0, 1});
    // A hang guard only: the updates come within milliseconds.
    ASSERT_EQ(progress.thirdUpdate.wait(60 * 1000), 0);
    progress.stop();
    const int afterStop = progress.updates;
    EXPECT_GE(afterStop, 3);
    progress.stop(); // stopping twice is harmless
    EXPECT_EQ(progress.updates, afterStop);
}

TEST_F(ProgressTest, StopBeforeTheDelayMeansNoUpdate) {
    CountingProgress progress(kNeverShows);
    progress.stop();
    EXPECT_EQ(progress.updates, 0);
}

// Calls update itself, on the test's thread, while the worker waits.
class DrawnFileReadProgress : public FileReadProgress {
public:
    using FileReadProgress::FileReadProgress;
    using FileReadProgress::update;
};

TEST_F(ProgressTest, FileReadProgressShowsNameAndBar) {
    std::atomic<uint64_t> done{50}, total{100};
    const std::string before = screenText();
    {
        DrawnFileReadProgress progress(L"/tmp/data.bin", &done, &total, kNeverShows);
        progress.update();
        EXPECT_TRUE(progress.windowShown());
        // 40 x 5, centred, one third down: columns 20-59, rows 6-10.
        std::string full, light;
        for (int i = 0; i < 18; ++i)
            full += "█", light += "░";
        EXPECT_EQ(screenText(20, 6, 59, 10), picture(R"(
╔══════════════════════════════════════╗
║            /tmp/data.bin             ║
║                                      ║
║ )") + full + light + " ║\n" + "╚══════════════════════════════════════╝");
        done = 100;
        progress.update();
        EXPECT_EQ(screenText(22, 9, 57, 9), full + full);
    }
    EXPECT_EQ(screenText(), before);
}

TEST(ProgressIndicator, FilledCells) {
    EXPECT_EQ(ProgressIndicator::filledCells(36, 0.5f), 18);
    EXPECT_EQ(ProgressIndicator::filledCells(36, 0.0f), 0);
    EXPECT_EQ(ProgressIndicator::filledCells(36, 0.999f), 35);
    EXPECT_EQ(ProgressIndicator::filledCells(36, 1.5f), 36);
    EXPECT_EQ(ProgressIndicator::filledCells(36, -1.0f), 0);
    EXPECT_EQ(ProgressIndicator::filledCells(36, std::nanf("")), 0);
}

} // namespace
