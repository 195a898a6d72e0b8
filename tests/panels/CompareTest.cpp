/*
 * Tests the directory compare that tags files in two panels by date, size, name match and
 * contents, and the command that wraps it in a dialog. The fixture makes directories a and b,
 * reads them into two linked panels, and runs DirectoryCompare with options built by rules(). Each
 * case then reads the panels' tag flags, counts and sizes. Keys queued on the headless screen
 * drive the dialog and cancel a running compare. The clock-refresh hook captures the screen text
 * each time it is called.
 */
#include "console/KeyCodes.h"
#include "panels/CompareCommand.h"
#include "panels/DirectoryCompare.h"
#include "panels/FileContentCompare.h"
#include "tests/panels/PanelFixture.h"
#include "tests/support/screen/HeadlessScreen.h"

#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace paneltest;

namespace {

class CompareTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        a = dir.mkdir("a");
        b = dir.mkdir("b");
        // Each panel's other points at the opposite panel, so the pair is linked both ways before
        // any read.
        active.other = &other;
        other.other = &active;
    }

    void readBoth() {
        readInto(active, a);
        readInto(other, b);
    }
    // The tagged names of a panel, in panel order, joined by spaces.
    static std::string tagged(const TPanel& panel) {
        std::string out;
        for (int i = 0; i < panel.count; ++i)
            if (panel.entries[i]->tagged)
                out += (out.empty() ? "" : " ") + utf8(panel.entries[i]->name());
        return out;
    }
    // A new content comparer is made for every run.
    bool run(const CompareOptions& options) {
        FileContentCompare contents;
        return DirectoryCompare::run(active, other, options, contents);
    }
    static CompareOptions rules(int date, int size, bool unmatched = false) {
        CompareOptions options;
        options.dateMode = date;
        options.sizeMode = size;
        options.unmatched = unmatched;
        return options;
    }

    test::HeadlessScreen screen;
    test::TempDir dir;
    std::string a, b;
    TPanel active{0}, other{1};
};

// One pair of files "f": b's copy is `seconds` younger and has its own size.
struct PairCase {
    int date, size;
    int seconds;
    size_t sizeA, sizeB;
    bool tagA, tagB;
};

TEST_F(CompareTest, DateAndSizeRulesTagEachSideOfAPair) {
    using O = CompareOptions;
    const PairCase cases[] = {
        // One unit (two seconds) is never newer or older.
        {O::kNewer, O::kIgnoreSize, 2, 5, 5, false, false},
        {O::kNewer, O::kIgnoreSize, 4, 5, 5, false, true},
        {O::kNewer, O::kIgnoreSize, -4, 5, 5, true, false},
        {O::kOlder, O::kIgnoreSize, 2, 5, 5, false, false},
        {O::kOlder, O::kIgnoreSize, 4, 5, 5, true, false},
        {O::kOlder, O::kIgnoreSize, -4, 5, 5, false, true},
        // Up to two units count as the same time.
        {O::kDateDifferent, O::kIgnoreSize, 4, 5, 5, false, false},
        {O::kDateDifferent, O::kIgnoreSize, -4, 5, 5, false, false},
        {O::kDateDifferent, O::kIgnoreSize, 6, 5, 5, true, true},
        {O::kIgnoreDate, O::kIgnoreSize, 600, 5, 9, false, false},
        {O::kIgnoreDate, O::kLarger, 0, 9, 5, true, false},
        {O::kIgnoreDate, O::kLarger, 0, 5, 9, false, true},
        {O::kIgnoreDate, O::kSmaller, 0, 5, 9, true, false},
        {O::kIgnoreDate, O::kSmaller, 0, 9, 5, false, true},
        {O::kIgnoreDate, O::kSizeDifferent, 0, 9, 5, true, true},
        {O::kIgnoreDate, O::kSizeDifferent, 0, 5, 5, false, false},
        // The size rule adds to the date rule.
        {O::kNewer, O::kLarger, 60, 9, 5, true, true},
    };
    for (const PairCase& c : cases) {
        std::ostringstream trace;
        trace << "date " << c.date << " size " << c.size << " seconds " << c.seconds << " sizes "
              << c.sizeA << "/" << c.sizeB;
        SCOPED_TRACE(trace.str());
        // Both files are rewritten for every case and the panels reread, so no tag or time from
        // the previous row carries over.
        writeSized(dir, "a/f", c.sizeA, kFixtureTime);
        writeSized(dir, "b/f", c.sizeB, kFixtureTime + c.seconds);
        readBoth();
        // For row {kNewer, 4 seconds}, b's copy is two units younger, so only b is tagged; at 2
        // seconds, one unit, neither side is tagged.
        ASSERT_TRUE(run(rules(c.date, c.size)));
        EXPECT_EQ(tagged(active), c.tagA ? "f" : "");
        EXPECT_EQ(tagged(other), c.tagB ? "f" : "");
        EXPECT_EQ(active.taggedCount, c.tagA ? 1 : 0);
        // The tagged size must be the size of b's file, 5 or 9, not a count.
        EXPECT_EQ(other.taggedSize, c.tagB ? c.sizeB : 0u);
    }
}

TEST_F(CompareTest, UnmatchedFilesAreTaggedOnBothSidesOnlyWhenAsked) {
    writeSized(dir, "a/both", 1);
    writeSized(dir, "a/onlyA", 1);
    // Case and case count as two unmatched names, so with unmatched asked for, each is tagged on
    // its own side.
    writeSized(dir, "a/Case", 1); // names differing in case do not match
    writeSized(dir, "b/both", 1);
    writeSized(dir, "b/onlyB", 1);
    writeSized(dir, "b/case", 1);
    writeSized(dir, "b/WP ROOT. SF", 1);
    dir.mkdir("a/sub");
    dir.mkdir("b/other");
    readBoth();
    ASSERT_TRUE(run(rules(CompareOptions::kIgnoreDate, CompareOptions::kIgnoreSize, true)));
    EXPECT_EQ(tagged(active), "Case onlyA");
    EXPECT_EQ(tagged(other), "case onlyB");
    // The second run expects no tags at all, so each run clears the tags left by the one before.
    ASSERT_TRUE(run(rules(CompareOptions::kIgnoreDate, CompareOptions::kIgnoreSize, false)));
    EXPECT_EQ(tagged(active), "");
    EXPECT_EQ(tagged(other), "");
}

TEST_F(CompareTest, MaskLimitsWhatIsTaggedAndDescriptionFilesAreSkipped) {
    for (const char* name : {"x.c", "x.h", "y.c", "descript.ion"}) {
        writeSized(dir, std::string("a/") + name, 1, kFixtureTime + 60);
        writeSized(dir, std::string("b/") + name, 1);
    }
    writeSized(dir, "b/z.c", 1);
    writeSized(dir, "b/z.h", 1);
    readBoth();
    CompareOptions options = rules(CompareOptions::kNewer, CompareOptions::kIgnoreSize, true);
    options.mask = L"*.c";
    ASSERT_TRUE(run(options));
    EXPECT_EQ(tagged(active), "x.c y.c");
    EXPECT_EQ(tagged(other), "z.c");
}

TEST_F(CompareTest, ContentsTagFilesThatDifferPastTheFirstChunk) {
    // The files are one chunk plus ten bytes long and differ only at chunk offset 3, so equal
    // first chunks must not end the comparison.
    const size_t big = FileContentCompare::kChunk + 10;
    std::string same(big, 'q');
    std::string changed = same;
    changed[FileContentCompare::kChunk + 3] = 'r';
    dir.write("a/same", same);
    dir.write("b/same", same);
    dir.write("a/changed", changed);
    dir.write("b/changed", same);
    dir.write("a/exactChunk", std::string(FileContentCompare::kChunk, 'e'));
    dir.write("b/exactChunk", std::string(FileContentCompare::kChunk, 'e'));
    dir.write("a/empty", "");
    dir.write("b/empty", "");
    dir.write("a/short", "abc");
    dir.write("b/short", "abcd");
    // Equal times on both sides, with date and size ignored, leave contents as the only rule;
    // "short" is still tagged because its lengths differ.
    for (const char* name : {"same", "changed", "exactChunk", "empty", "short"}) {
        setTime(dir / (std::string("a/") + name), kFixtureTime);
        setTime(dir / (std::string("b/") + name), kFixtureTime);
    }
    readBoth();
    CompareOptions options = rules(CompareOptions::kIgnoreDate, CompareOptions::kIgnoreSize);
    options.contents = true;
    ASSERT_TRUE(run(options));
    EXPECT_EQ(tagged(active), "changed short");
    EXPECT_EQ(tagged(other), "changed short");
}

TEST_F(CompareTest, EscDuringContentsClearsEveryTag) {
    dir.write("a/f", "one");
    dir.write("b/f", "two");
    writeSized(dir, "b/onlyB", 1);
    readBoth();
    CompareOptions options = rules(CompareOptions::kIgnoreDate, CompareOptions::kIgnoreSize, true);
    options.contents = true;
    // Esc is queued before the run starts, so the content pass sees it and run returns false; the
    // unmatched onlyB that was tagged is cleared too.
    screen.pushKey(kbEsc);
    EXPECT_FALSE(run(options));
    EXPECT_EQ(tagged(active), "");
    EXPECT_EQ(tagged(other), "");
    EXPECT_EQ(other.taggedCount, 0);
}

// Opening a pipe nobody writes to waits, as a read on a file system whose
// server went away does: Esc still ends the compare.
TEST_F(CompareTest, EscEndsACompareStuckOpeningAFile) {
    // Opening a FIFO for reading blocks until a writer appears, so the content pass hangs on its
    // open.
    for (const std::string& side : {a, b})
        ASSERT_EQ(mkfifo((side + "/pipe").c_str(), 0600), 0);
    readBoth();
    CompareOptions options = rules(CompareOptions::kIgnoreDate, CompareOptions::kIgnoreSize);
    options.contents = true;
    screen.pushKey(kbEsc);
    EXPECT_FALSE(run(options));
    EXPECT_EQ(tagged(active), "");
    // Lets the stuck opens go (a writer that comes and leaves), the
    // first pipe's and then the second's.
    for (const std::string& side : {a, b})
        for (int i = 0; i < 500; ++i) {
            // A non-blocking write open fails until a reader is waiting on that FIFO; once it
            // succeeds, closing it lets the stuck reader's open finish. At most 500 tries of 10 ms
            // give each pipe five seconds.
            const int fd = ::open((side + "/pipe").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                break;
            }
            usleep(10000);
        }
}

TEST_F(CompareTest, CommandSaysNothingAfterEsc) {
    dir.write("a/f", "one");
    dir.write("b/f", "two");
    readBoth();
    // Enter accepts the dialog with contents on, and Esc then stops the compare; the single
    // captured screen shows nothing was drawn after the cancel.
    settings().CMPContents = true;
    std::vector<std::string> shown;
    screen.console().setClockRefresh([&] { shown.push_back(screen.text()); });
    screen.pushKeys({kbEnter, kbEsc});
    CompareCommand::compareDirectories(active, other);
    screen.console().setClockRefresh(nullptr);
    EXPECT_EQ(shown.size(), 1u); // the dialog only
    EXPECT_EQ(tagged(active), "");
}

TEST_F(CompareTest, UnreadableFileIsShownAndCancels) {
    dir.write("a/f", "one");
    dir.write("b/f", "two");
    readBoth();
    ::unlink((dir / "b/f").c_str());
    CompareOptions options = rules(CompareOptions::kIgnoreDate, CompareOptions::kIgnoreSize);
    options.contents = true;
    std::string shown;
    screen.console().setClockRefresh([&] { shown = screen.text(); });
    screen.pushKey(kbEnter);
    EXPECT_FALSE(run(options));
    screen.console().setClockRefresh(nullptr);
    EXPECT_NE(shown.find("No such file or directory"), std::string::npos) << shown;
}

TEST_F(CompareTest, CommandRunsTheDialogAndReportsNothingToTag) {
    writeSized(dir, "a/f", 3);
    writeSized(dir, "b/f", 3);
    readBoth();
    settings().CMPTime = CompareOptions::kIgnoreDate;
    std::vector<std::string> shown;
    screen.console().setClockRefresh([&] { shown.push_back(screen.text()); });
    screen.pushKeys({kbDown, kbDown, kbDown, kbEnter, kbEnter}); // Tag Different, then OK
    CompareCommand::compareDirectories(active, other);
    screen.console().setClockRefresh(nullptr);
    // Equal sizes and times leave nothing to tag, so the last screen is the notice. The date
    // choice made in the dialog is written back to the settings.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_NE(shown.front().find(" Directory Compare "), std::string::npos);
    EXPECT_NE(shown.back().find("No files meet the specified conditions"), std::string::npos);
    EXPECT_EQ(settings().CMPTime, CompareOptions::kDateDifferent);
}

TEST_F(CompareTest, OnlyFileListsWithEntriesCanBeCompared) {
    readBoth(); // ".." alone is an entry

    // A panel that is not a file list, or is shown as a tree, makes the pair not comparable.
    other.kind = kPanelInfo;
    EXPECT_FALSE(DirectoryCompare::comparable(active, other));
    other.kind = kPanelFiles;
    EXPECT_TRUE(DirectoryCompare::comparable(active, other));
    other.style = Settings::kStyleTree;
    EXPECT_FALSE(DirectoryCompare::comparable(active, other));
}

} // namespace
