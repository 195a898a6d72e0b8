/*
 * Tests the parts that show and act on search results held in an FFEntryStore. These are viewer
 * stepping, row text, the status summary, sorting, replacing in every result file, and moving or
 * deleting results. Results are built directly with add(), so no search runs. The replace and
 * action tests use the screen fixture.
 */
#include "find/EntryListBox.h"
#include "find/FFEntryStore.h"
#include "find/FindResultActions.h"
#include "find/FindResultFileList.h"
#include "find/FindStatusLine.h"
#include "find/ReplaceCommand.h"
#include "panels/Entry.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/screen/ScreenTest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Adds one result under a full path with its offset. name() later yields the file name of that
// path, not the 'x' given here. The ASSERT leaves only this helper, not the calling test.
void add(FFEntryStore& store, const wchar_t* path, int64_t offset, uint64_t size = 1,
         uint16_t attributes = 0) {
    std::unique_ptr<entry> e(entry::create(L"x"));
    e->size = size;
    e->attributes = attributes;
    e->date = (46 << 9) | (3 << 5) | 7; // 7 March 2026
    e->time = (14 << 11) | (5 << 5);    // 14:05
    ASSERT_TRUE(store.add(*e, Westring(path), offset));
}

std::string utf8(const Westring& text) {
    return text.toUtf8().c_str();
}

TEST(FindResultFileList, ViewerStartsAtEachMatchAndSkipsWhatIsNoFile) {
    FFEntryStore store;
    add(store, L"/d/sub", FindResult::kNoText, 0, kEntryDirectory);
    add(store, L"/d/a.txt", 5);
    add(store, L"/d/locked", FindResult::kOpenError);
    add(store, L"/d/b.txt", FindResult::kNoText);
    // Rows are 0 a directory, 1 a text match at 5, 2 an open error and 3 a name-only match. step()
    // skips rows 0 and 2 in both directions. At either end it returns false and leaves cursor
    // unchanged.
    int cursor = 1;
    FindResultFileList list(store, cursor);
    EXPECT_EQ("/d/a.txt", utf8(list.currentPath()));
    EXPECT_EQ(5, list.startOffset());
    ASSERT_TRUE(list.step(1));
    EXPECT_EQ(3, cursor);
    EXPECT_EQ(-1, list.startOffset()); // found by name only: where it was left
    EXPECT_FALSE(list.step(1));
    ASSERT_TRUE(list.step(-1));
    EXPECT_EQ(1, cursor);
    EXPECT_FALSE(list.step(-1)); // only the directory is before it
    EXPECT_EQ(1, cursor);
}

TEST(EntryListBox, RowsShowSizeDateTimeMarkAndPath) {
    // Settings are reset before and after, so the 24-hour mode stays local to this test.
    settings().reset();
    settings().TimeMode = 24;
    FFEntryStore store;
    add(store, L"/d/a.txt", 0, 1234);
    add(store, L"/d/sub", FindResult::kNoText, 0, kEntryDirectory | kEntryHidden);
    add(store, L"/d/locked", FindResult::kOpenError);
    // A file row starts with its size right-aligned. A directory shows a marker in the size's
    // place. The hidden attribute puts a mark just before the path. An open error replaces size,
    // date and time with a message.
    const std::string file = utf8(EntryListBox::rowText(*store[0], 46));
    EXPECT_EQ("      1234 ", file.substr(0, 11));
    EXPECT_NE(std::string::npos, file.find(" 14:05  /d/a.txt")) << file;
    const std::string directory = utf8(EntryListBox::rowText(*store[1], 46));
    EXPECT_EQ("  \u25BASUBDIR\u25C4 ", directory.substr(0, 15));
    EXPECT_NE(std::string::npos, directory.find(" 14:05 \u2591/d/sub")) << directory;
    EXPECT_EQ("Error opening               /d/locked", utf8(EntryListBox::rowText(*store[2], 46)));
    settings().reset();
}

TEST(FindStatusLine, SummarySaysMatchOrMatches) {
    // Only a count of 1 takes the singular; 0 takes the plural.
    EXPECT_EQ("1 match uses 10 bytes", utf8(FindStatusLine::summary(1, 10)));
    EXPECT_EQ("0 matches use 0 bytes", utf8(FindStatusLine::summary(0, 0)));
    EXPECT_EQ("3 matches use 12345 bytes", utf8(FindStatusLine::summary(3, 12345)));
}

TEST(FFEntryStore, SortsByTheOrdersOfThePanels) {
    FFEntryStore store;
    add(store, L"/x/b.txt", 0, 30);
    add(store, L"/y/a.md", 0, 10);
    add(store, L"/z/c.c", 0, 20);
    auto names = [&] {
        std::string all;
        for (int i = 0; i < store.count(); ++i)
            all += utf8(store[i]->name()) + " ";
        return all;
    };
    // Names sort by the file name, not the directory: a.md, b.txt, c.c, although their directories
    // run x, y, z. Size order is largest first: 30, 20, 10.
    store.sort(Settings::kSortName);
    EXPECT_EQ("a.md b.txt c.c ", names());
    store.sort(Settings::kSortExtension);
    EXPECT_EQ("c.c a.md b.txt ", names());
    store.sort(Settings::kSortSize);
    EXPECT_EQ("b.txt c.c a.md ", names());
}

// The replacement shows each file's name in a box on the screen.
using ReplaceCommandTest = test::ScreenTest;

TEST_F(ReplaceCommandTest, ReplacesInEveryResultFileAndCounts) {
    test::TempDir dir;
    FFEntryStore store;
    const std::string one = dir.write("one.txt", "foo foo"), two = dir.write("two.txt", "a foo");
    const std::string three = dir.write("three.txt", "foo\nfoo\nfoo\n");
    const std::string none = dir.write("none.txt", "bar");
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, none.c_str(), old, 0));
    // one.txt has 2 matches, two.txt 1 and three.txt 3, which makes 6. none.txt counts as a
    // processed file even though its kept time shows it was not written. The directory row is not
    // counted as a file.
    for (const std::string& path : {one, two, three, none})
        add(store, Westring::fromUtf8(path.c_str()).c_str(), 0);
    add(store, Westring::fromUtf8(dir.path().c_str()).c_str(), FindResult::kNoText, 0,
        kEntryDirectory);
    MultiFileReplace::Options options;
    options.text = L"foo";
    options.replacement = L"quux";
    int occurrences = 0, files = 0;
    Westring failed;
    ASSERT_EQ(0, ReplaceCommand::replaceAll(store, options, occurrences, files, failed));
    EXPECT_EQ(6, occurrences);
    EXPECT_EQ(4, files); // the directory is no file to process
    EXPECT_EQ("quux quux", test::readFile(one));
    EXPECT_EQ("a quux", test::readFile(two));
    EXPECT_EQ("quux\nquux\nquux\n", test::readFile(three));
    struct stat st;
    ASSERT_EQ(0, stat(none.c_str(), &st));
    EXPECT_EQ(1000000000, st.st_mtim.tv_sec);
}

TEST_F(ReplaceCommandTest, StopsAtTheFirstFileThatFails) {
    test::TempDir dir;
    FFEntryStore store;
    const std::string first = dir.write("1.txt", "foo"), missing = dir / "2.txt";
    const std::string last = dir.write("3.txt", "foo");
    for (const std::string& path : {first, missing, last})
        add(store, Westring::fromUtf8(path.c_str()).c_str(), 0);
    MultiFileReplace::Options options;
    options.text = L"foo";
    options.replacement = L"bar";
    int occurrences = 0, files = 0;
    Westring failed;
    // 2.txt was never created, so ENOENT stops the run there and failed holds its path. The counts
    // cover 1.txt only, and 3.txt is never reached.
    EXPECT_EQ(ENOENT, ReplaceCommand::replaceAll(store, options, occurrences, files, failed));
    EXPECT_EQ(missing, utf8(failed));
    EXPECT_EQ(1, occurrences);
    EXPECT_EQ(1, files);
    EXPECT_EQ("foo", test::readFile(last));
}

} // namespace

namespace {

using FindResultActionsTest = test::ScreenTest;

TEST_F(FindResultActionsTest, MoveToTheOtherPanelDropsMovedResults) {
    test::TempDir from, to;
    FFEntryStore store;
    const std::string a = from.write("a.txt", "a"), b = from.write("b.txt", "b");
    add(store, Westring::fromUtf8(a.c_str()).c_str(), 0);
    add(store, Westring::fromUtf8(b.c_str()).c_str(), 0);
    TPanel other;
    other.path = Westring::fromUtf8(to.path().c_str());
    settings().reset();
    // With true, copyAll moves the files. Both leave from, their results leave the store, and the
    // cursor falls back to 0.
    FindResultActions actions(store, 1);
    actions.copyAll(other, true);
    EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt"}), test::namesIn(to.path()));
    EXPECT_TRUE(test::namesIn(from.path()).empty());
    EXPECT_EQ(0, store.count());
    EXPECT_EQ(0, actions.cursor());
}

TEST_F(FindResultActionsTest, DeleteAllRemovesFilesAndTreesWithoutAskingWhenTold) {
    test::TempDir dir;
    FFEntryStore store;
    dir.mkdir("sub");
    dir.write("sub/inner.txt", "x");
    add(store, Westring::fromUtf8((dir / "sub").c_str()).c_str(), FindResult::kNoText, 0,
        kEntryDirectory);
    add(store, Westring::fromUtf8(dir.write("f.txt", "f").c_str()).c_str(), 0);
    settings().reset();
    settings().Confirmations = 1 | 2 | 4; // no questions, no tree question
    FindResultActions actions(store, 0);
    // The directory goes together with its contents, and both rows leave the store.
    actions.deleteAll();
    settings().reset();
    EXPECT_TRUE(test::namesIn(dir.path()).empty());
    EXPECT_EQ(0, store.count());
}

} // namespace
