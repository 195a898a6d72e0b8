#include "fileops/CopyProgress.h"
#include "fileops/DeleteProgress.h"
#include "fileops/FileErrorBox.h"
#include "tests/fileops/FileOpsFixture.h"

#include <gtest/gtest.h>

using namespace fileopstest;

namespace {

TEST(CopyProgressTest, TimeLine) {
    localeFormats().set(L',', LocaleFormats::kDayMonthYear, L'.');
    EXPECT_EQ(utf8(CopyProgress::timeLine(0, 10, 100)), "");
    EXPECT_EQ(utf8(CopyProgress::timeLine(5, 0, 100)), "");
    // 75 s for 1.5 MB of 6 MB: 20,000 bytes a second, 225 s left.
    EXPECT_EQ(utf8(CopyProgress::timeLine(75, 1500000, 6000000)),
              "Time: 1:15  BPS:  20,000  ETA: 3:45");
    EXPECT_EQ(utf8(CopyProgress::timeLine(2, 4000000000ULL, 4000000000ULL)),
              "Time: 0:02  BPS: 2,000,000,000  ETA: 0:00");
}

TEST(CopyProgressTest, BarCells) {
    EXPECT_EQ(CopyProgress::barCells(40, 0, 0), 0);
    EXPECT_EQ(CopyProgress::barCells(40, 50, 100), 20);
    EXPECT_EQ(CopyProgress::barCells(40, 150, 100), 40);
    EXPECT_EQ(CopyProgress::barCells(40, 1, 100), 0);
}

class ProgressWindowTest : public FileOpsTest {};

TEST_F(ProgressWindowTest, CopyingWindowLayout) {
    CopyProgress progress;
    progress.start(1000);
    progress.show(CopyProgress::kCopying, wide("/from/a"), wide("/to/a"), 2, 5);
    progress.add(500);
    // Width 39 rounds up to 40, plus 4: columns 18 to 61; 9 rows from row 4.
    // The time line below depends on the clock and is left out.
    EXPECT_EQ(screenText(18, 4, 61, 10), test::picture(R"(
╔══════════════════════════════════════════╗
║ Copying                                  ║
║ /from/a                                  ║
║ to                                       ║
║ /to/a                                    ║
║ (2 of 5)                                 ║
║ ████████████████████░░░░░░░░░░░░░░░░░░░░ ║)"));
    // Names differing only in letter case are different names.
    progress.show(CopyProgress::kCopying, wide("/from/A"), wide("/to/A"), 3, 5);
    EXPECT_NE(screenRow(6).find("/from/A"), std::string::npos);
    progress.close();
    EXPECT_EQ(screenRow(5).find("Copying"), std::string::npos);
}

// The rate and the time left follow the bar within a quarter of a second,
// not only when the clock turns a second.
double s_fakeTime = 0;
double fakeClock() {
    return s_fakeTime;
}

TEST_F(ProgressWindowTest, TimeLineFollowsTheBarAFewTimesASecond) {
    localeFormats().set(L',', LocaleFormats::kDayMonthYear, L'.');
    s_fakeTime = 100;
    CopyProgress progress(fakeClock);
    progress.start(1000);
    progress.show(CopyProgress::kCopying, wide("/from/a"), wide("/to/a"), 1, 1);
    struct Step {
        double at;
        uint64_t bytes;
        const char* shown;
    } steps[] = {
        {100.25, 100, "Time: 0:00  BPS:     400  ETA: 0:02"},
        {100.5, 800, "Time: 0:00  BPS:   1,800  ETA: 0:00"},  // the bar moved
        {100.625, 50, "Time: 0:00  BPS:   1,800  ETA: 0:00"}, // too soon after
        {100.875, 30, "Time: 0:00  BPS:   1,120  ETA: 0:00"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        s_fakeTime = step.at;
        progress.add(step.bytes);
        EXPECT_NE(screenRow(11).find(step.shown), std::string::npos) << screenRow(11);
    }
    progress.close();
}

// Each name replaces the last in one paint: a cleared line in between
// flickers during a long delete.
TEST_F(ProgressWindowTest, DeleteProgressWritesEachNameOverTheLast) {
    DeleteProgress progress;
    progress.show(wide("/a/long-first-name"));
    window().resetCounts();
    progress.show(wide("/a/b"));
    EXPECT_EQ(window().paintCount(), 1);
    EXPECT_EQ(screenText(29, 7, 50, 8), test::picture(R"(
║ Deleting the file  ║
║        /a/b        ║)"));
    progress.close();
}

struct ErrorCase {
    int error;
    const char* text;
    bool retry;
    bool destination;
};

TEST(FileErrorBoxTest, ErrorTable) {
    const ErrorCase cases[] = {
        {ENOENT, "File not found", false, false},
        {EIO, "Error reading disk", true, false},
        {EACCES, "Access Denied", true, false},
        {ENOTDIR, "Path not found", false, true},
        {ENOSPC, "No room for", true, false},
        {EROFS, "Disk write protected, cannot write", true, false},
        {ENAMETOOLONG, "Name too long", false, true},
        {ENXIO, "Drive not ready", true, false},
        {EMLINK, "Too many links", true, false},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8(FileErrorBox::textFor(c.error)), c.text);
        EXPECT_EQ(FileErrorBox::offersRetry(c.error), c.retry);
        EXPECT_EQ(FileErrorBox::namesDestination(c.error), c.destination);
    }
}

} // namespace
