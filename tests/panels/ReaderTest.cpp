/*
 * Checks directory reading from the scanner up: DirScanner's open and next loop, its error codes
 * and pattern matching, then PanelReader::read building a sorted panel, keeping tags and the
 * cursor across rereads, and falling back to a parent when the path fails, plus the navigation and
 * sorting calls that reread or reorder the same panel. open fills the first entry and returns 0,
 * each next returns 0 while another entry matches, and kScanEnd ends the loop. The fixture
 * provides two visible directories, a hidden one, three files of distinct sizes and a hidden file.
 */
#include "foundation/FileNameCodec.h"
#include "panels/DirScanner.h"
#include "panels/EntrySort.h"
#include "panels/PanelNavigation.h"
#include "panels/PanelReader.h"
#include "panels/PanelSorting.h"
#include "panels/PanelTagging.h"

#include "PanelFixture.h"
#include "tests/support/WithoutPrivileges.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace paneltest;

namespace {

using Names = std::vector<std::string>;

class ReaderTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        dir.mkdir("beta");
        dir.mkdir("Alpha");
        dir.mkdir(".cache");
        writeSized(dir, "zeta.txt", 10);
        writeSized(dir, "_first.c", 20);
        writeSized(dir, "Middle.c", 30);
        writeSized(dir, ".hidden", 5);
    }
    test::TempDir dir;
};

} // namespace

TEST_F(ReaderTest, ScannerReportsLinksAndUnreachableTargets) {
    symlink("zeta.txt", (dir / "good-link").c_str());
    symlink("missing-file", (dir / "broken-link").c_str());
    DirScanner scanner;
    entry* e = nullptr;
    int found = 0;
    int code = scanner.open(Westring::fromUtf8(dir.path().c_str()), L"*-link", 0, e);
    // Only the two links match "*-link", so found counts exactly them.
    for (; code == 0; code = scanner.next(e)) {
        ++found;
        std::string name = utf8(Westring(e->name()));
        EXPECT_TRUE(e->isLink()) << name;
        // broken-link names a file that does not exist, so it is flagged unreachable; good-link
        // resolves to zeta.txt and reports its 10 bytes.
        if (name == "broken-link") {
            EXPECT_TRUE(e->attributes & kEntryUnreachable);
            EXPECT_TRUE(S_ISLNK(e->mode)); // the link's own status
        } else {
            EXPECT_FALSE(e->attributes & kEntryUnreachable);
            EXPECT_EQ(e->size, 10u); // the target's
            EXPECT_TRUE(S_ISREG(e->mode));
        }
    }
    EXPECT_EQ(code, kScanEnd);
    EXPECT_EQ(found, 2);
}

TEST_F(ReaderTest, ScannerErrorsAndPatterns) {
    entry* e = nullptr;
    DirScanner missing;
    // open reports failures as errno values: ENOENT for a missing path and ENOTDIR for a regular
    // file.
    EXPECT_EQ(missing.open(Westring::fromUtf8((dir / "nowhere").c_str()), L"*", 0, e), ENOENT);
    DirScanner notDir;
    EXPECT_EQ(notDir.open(Westring::fromUtf8((dir / "zeta.txt").c_str()), L"*", 0, e), ENOTDIR);
    EXPECT_TRUE(DirScanner::patternMatches(L"*.c", L"Middle.c"));
    EXPECT_FALSE(DirScanner::patternMatches(L"*.C", L"Middle.c")); // case-sensitive
    EXPECT_TRUE(DirScanner::patternMatches(L"?eta*", L"zeta.txt"));
    // '?' needs exactly one character, so it cannot match an empty name, whereas '*' can.
    EXPECT_FALSE(DirScanner::patternMatches(L"?", L""));
    const std::wstring manyAs(200, L'a');
    struct {
        const wchar_t* pattern;
        const wchar_t* name;
        bool matches;
    } cases[] = {
        {L"*", L"", true},
        {L"a*b*c", L"abxbyc", true},
        {L"a*b*c", L"abxbycd", false},
        {L"*ab", L"aab", true},
        {L"*a?c", L"abcabc", true},
        {L"**x", L"x", true},
        {L"x*", L"x", true},
        {L"*x*", L"yy", false},
        {L"ab", L"abc", false},
        {L"a*a*a*a*b", manyAs.c_str(), false}, // no runaway backtracking
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirScanner::patternMatches(c.pattern, c.name), c.matches)
            << utf8(Westring(c.pattern)) << " / " << utf8(Westring(c.name));
    DirScanner dirsOnly;
    int count = 0;
    // The flags limit the scan to directories and keep the dot names, which gives the five counted
    // below.
    for (int code = dirsOnly.open(Westring::fromUtf8(dir.path().c_str()), L"*",
                                  kScanDirectoriesOnly | kScanDotNames, e);
         code == 0; code = dirsOnly.next(e)) {
        EXPECT_TRUE(e->isDirectory());
        ++count;
    }
    EXPECT_EQ(count, 5); // ".", "..", "beta", "Alpha", ".cache"
}

TEST_F(ReaderTest, ReadSortsByClassWithParentFirstAndHiddenFilesDropped) {
    TPanel panel;
    readInto(panel, dir.path());
    // ".." comes first, then directories, then files, each class by name without regard to case,
    // as Alpha before beta shows; .cache and .hidden are dropped because Hidden is off after the
    // reset.
    EXPECT_EQ(names(panel), (Names{"..", "Alpha", "beta", "_first.c", "Middle.c", "zeta.txt"}));
    EXPECT_EQ(panel.directoryNames.count(), 3); // hidden ".cache" too
    settings().Hidden = true;
    // Reading again after Hidden is set brings the dot names back, each at the front of its class.
    PanelReader::read(panel, feedback);
    EXPECT_EQ(names(panel), (Names{"..", ".cache", "Alpha", "beta", ".hidden", "_first.c",
                                   "Middle.c", "zeta.txt"}));
}

TEST_F(ReaderTest, SortOrdersKeepClassesAndReverseOnlyTheKey) {
    // old.c is 400 days older than the other files and, at 5000 bytes, the largest, so it moves to
    // a class's edge in both time and size order.
    writeSized(dir, "old.c", 5000, kFixtureTime - 86400 * 400);
    TPanel panel;
    panel.sortOrder = kSortTime + kSortReversed;
    readInto(panel, dir.path());
    Names got = names(panel);
    EXPECT_EQ(got[0], "..");
    EXPECT_EQ(got[3], "old.c"); // oldest file first, still after the directories
    panel.sortOrder = kSortSize;
    PanelSorting::sort(panel);
    // Size order is largest first: 5000, 30, 20 and 10 bytes.
    EXPECT_EQ(names(panel),
              (Names{"..", "Alpha", "beta", "old.c", "Middle.c", "_first.c", "zeta.txt"}));
    // setKey sorts at once, putting the three .c files before .txt with ties broken by name, and
    // also stores the key in settings().LeftSort.
    PanelSorting::setKey(panel, kSortExtension);
    EXPECT_EQ(names(panel),
              (Names{"..", "Alpha", "beta", "_first.c", "Middle.c", "old.c", "zeta.txt"}));
    EXPECT_EQ(settings().LeftSort, kSortExtension);
    // reverse flips the order inside each class, directories included, while ".." stays first;
    // sortOrder then carries the reversed flag.
    PanelSorting::reverse(panel);
    EXPECT_EQ(names(panel),
              (Names{"..", "beta", "Alpha", "zeta.txt", "old.c", "Middle.c", "_first.c"}));
    EXPECT_EQ(panel.sortOrder, kSortExtension + kSortReversed);
}

TEST_F(ReaderTest, DirectoryLargeEnoughToSplitAcrossWorkersReadsWhole) {
    test::TempDir many;
    // 300 files plus ".." give the count of 301.
    for (int i = 0; i < 300; ++i)
        writeSized(many, "f" + std::to_string(i), 1);
    TPanel panel;
    readInto(panel, many.path());
    EXPECT_EQ(panel.count, 301);
    EXPECT_EQ(names(panel).front(), "..");
}

TEST_F(ReaderTest, RootHasNoParentEntry) {
    TPanel panel;
    readInto(panel, "/");
    for (const std::string& name : names(panel))
        EXPECT_NE(name, "..");
}

TEST_F(ReaderTest, ReReadKeepsTagsOfSurvivingFilesAndCursorEntry) {
    TPanel panel;
    readInto(panel, dir.path());
    int middle = panel.indexOf(L"Middle.c");
    ASSERT_TRUE(PanelTagging::tag(panel, middle, TagMode::Tag));
    ASSERT_TRUE(PanelTagging::tag(panel, panel.indexOf(L"zeta.txt"), TagMode::Tag));
    // ".." cannot be tagged, so tag returns false and the counts stay at two files, 30 + 10 = 40
    // bytes.
    EXPECT_FALSE(PanelTagging::tag(panel, 0, TagMode::Tag)); // ".."
    EXPECT_EQ(panel.taggedCount, 2);
    EXPECT_EQ(panel.taggedSize, 40u);
    PanelNavigation::moveTo(panel, middle);
    // Deleting zeta.txt and adding aaa.c shifts the indexes, so the reread must find the cursor
    // and the tags by name: only Middle.c's tag and its 30 bytes survive.
    unlink((dir / "zeta.txt").c_str());
    writeSized(dir, "aaa.c", 1); // shifts every later entry down
    PanelReader::read(panel, feedback);
    EXPECT_EQ(panel.taggedCount, 1);
    EXPECT_EQ(panel.taggedSize, 30u);
    ASSERT_NE(panel.current(), nullptr);
    EXPECT_STREQ(panel.current()->name(), L"Middle.c");
    EXPECT_TRUE(panel.current()->tagged);

    PanelNavigation::changeDirectory(panel, L"beta", feedback);
    PanelNavigation::changeDirectory(panel, L"..", feedback);
    EXPECT_EQ(panel.taggedCount, 0);                // another directory in between drops the tags
    EXPECT_STREQ(panel.current()->name(), L"beta"); // cursor on the directory just left
}

TEST_F(ReaderTest, RestoreSelectionWorksAfterTheReReadOfAnOperation) {
    TPanel panel;
    readInto(panel, dir.path());
    // As a copy leaves the files it copied: untagged, tag remembered.
    entry& copied = *panel.entries[panel.indexOf(L"Middle.c")];
    // previousTag marks the entry as tagged before the operation; after the reread, restore turns
    // it back into a real tag.
    copied.previousTag = 1;
    PanelReader::read(panel, feedback);
    PanelTagging::restore(panel);
    EXPECT_EQ(panel.taggedCount, 1);
    EXPECT_TRUE(panel.entries[panel.indexOf(L"Middle.c")]->tagged);
}

TEST_F(ReaderTest, BreakKeepsWhatWasRead) {
    for (int i = 0; i < 50; ++i)
        writeSized(dir, "f" + std::to_string(i), 1);
    TPanel panel;
    // RecordingFeedback answers Break on its eleventh poll, so the read stops early and keeps the
    // entries taken so far, with ".." first.
    feedback.breakAfter = 10;
    readInto(panel, dir.path());
    EXPECT_GE(panel.count, 2);
    EXPECT_LE(panel.count, 12); // at most the names polled, plus ".."
    EXPECT_STREQ(panel.entries[0]->name(), L"..");
}

TEST_F(ReaderTest, FileThatIsNotADirectoryMovesToParentWithMessage) {
    TPanel panel;
    // Reading a file reports ENOTDIR once through the feedback, then reads the parent instead and
    // clears readError.
    readInto(panel, dir / "zeta.txt");
    ASSERT_EQ(feedback.errors, std::vector<int>{ENOTDIR});
    EXPECT_EQ(utf8(panel.path), dir.path());
    EXPECT_EQ(panel.readError, 0);
    EXPECT_GT(panel.count, 1);
    ASSERT_NE(panel.current(), nullptr); // the cursor on the entry that failed
    EXPECT_EQ(utf8(Westring(panel.current()->name())), "zeta.txt");
    // readErrorText appends the numeric code in parentheses after the system message.
    EXPECT_EQ(utf8(readErrorText(ENOTDIR)), std::string(strerror(ENOTDIR)) + " (20)");
}

// Two levels go at once: the panel climbs past both, with no box, and its
// status line names what it left.
TEST_F(ReaderTest, VanishedDirectoryMovesToTheNearestParentLeft) {
    dir.mkdir("gone/deeper");
    std::string deeper = dir.path() + "/gone/deeper";
    TPanel panel;
    readInto(panel, deeper);
    // The notice names gone, the highest missing level, not deeper.
    ASSERT_EQ(rmdir(deeper.c_str()), 0);
    ASSERT_EQ(rmdir((dir.path() + "/gone").c_str()), 0);
    PanelReader::read(panel, feedback);
    EXPECT_TRUE(feedback.errors.empty());
    EXPECT_EQ(utf8(panel.path), dir.path());
    EXPECT_EQ(panel.indexOf(L"gone"), -1);
    EXPECT_GE(panel.count, 1);
    EXPECT_EQ(utf8(panel.notice), "Directory no longer exists: " + dir.path() + "/gone");
}

TEST_F(ReaderTest, UnreadableDirectoryMovesToParent) {
    std::string locked = dir.mkdir("locked");
    chmod(locked.c_str(), 0);
    TPanel panel;
    {
        // Privileges are dropped because a privileged process would read the mode-0 directory
        // anyway; the scope ends before the mode is restored.
        WithoutPrivileges unprivileged(dir.path());
        ASSERT_TRUE(unprivileged.ok());
        readInto(panel, locked);
    }
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(feedback.errors, std::vector<int>{EACCES});
    EXPECT_EQ(utf8(panel.path), dir.path());
}

TEST_F(ReaderTest, ChangeToMissingDirectoryKeepsOldOne) {
    TPanel panel;
    readInto(panel, dir.path());
    // changeDirectory returns the errno, reports it once and leaves the panel on its old path.
    EXPECT_EQ(PanelNavigation::changeDirectory(panel, L"nowhere", feedback), ENOENT);
    EXPECT_EQ(utf8(panel.path), dir.path());
    EXPECT_EQ(feedback.errors, std::vector<int>{ENOENT});
}

TEST_F(ReaderTest, PanelFilterAppliesToFilesOnly) {
    TPanel panel;
    // The filter hides files that do not match but not directories; zeta.txt is the only file it
    // drops.
    panel.filter = L"*.c";
    readInto(panel, dir.path());
    EXPECT_EQ(names(panel), (Names{"..", "Alpha", "beta", "_first.c", "Middle.c"}));
}

TEST_F(ReaderTest, NamesThatAreNotUtf8SurviveTheRoundTrip) {
    // \xff\xfe is not valid UTF-8; the entry name joined to the panel path must convert back to
    // exactly these bytes, and the size of 4 shows the entry refers to the same file.
    std::string raw = dir.path() + "/bad\xff\xfe.bin";
    ASSERT_EQ(test::readFile(dir.write("bad\xff\xfe.bin", "data")), "data");
    TPanel panel;
    readInto(panel, dir.path());
    int index = -1;
    for (int i = 0; i < panel.count; ++i)
        if (Westring(panel.entries[i]->name()).startsWith(L"bad")) index = i;
    ASSERT_GE(index, 0);
    Westring full = panel.path + L"/" + panel.entries[index]->name();
    EXPECT_STREQ(FileNameCodec::toBytes(full).c_str(), raw.c_str());
    EXPECT_EQ(panel.entries[index]->size, 4u);
}

TEST_F(ReaderTest, PositionStackRestoresTopAndCursorOnTheWayBack) {
    for (int i = 0; i < 60; ++i)
        dir.mkdir("d" + std::to_string(100 + i));
    TPanel panel;
    readInto(panel, dir.path());
    int target = panel.indexOf(L"d150");
    PanelNavigation::moveTo(panel, target);
    // top is recorded so that the return to this directory can be compared with it.
    int top = panel.top;
    // enterCurrent opens the directory under the cursor at index 0, the ".." entry; entering ".."
    // then returns to the parent with the saved top and cursor.
    ASSERT_EQ(PanelNavigation::enterCurrent(panel), 0);
    EXPECT_EQ(utf8(panel.path), dir / "d150");
    EXPECT_EQ(panel.currentIndex(), 0);
    ASSERT_EQ(PanelNavigation::enterCurrent(panel), 0); // ".."
    EXPECT_EQ(panel.top, top);
    EXPECT_STREQ(panel.current()->name(), L"d150");
    // toPrevious goes back to the directory visited before, here d150 again.
    PanelNavigation::toPrevious(panel);
    EXPECT_EQ(utf8(panel.path), dir / "d150");
}

// normalise joins a relative target to base or takes an absolute one as it is, then removes ".",
// "..", empty parts and a trailing slash; ".." at "/" stays at "/".
TEST(PanelNavigationPaths, NormaliseResolvesDotsAndSlashes) {
    struct Case {
        const wchar_t* base;
        const wchar_t* target;
        const wchar_t* expected;
    } cases[] = {
        {L"/home/user", L"docs", L"/home/user/docs"},
        {L"/home/user", L"..", L"/home"},
        {L"/home", L"../..", L"/"},
        {L"/", L"..", L"/"},
        {L"/a", L"/x//y/./z/", L"/x/y/z"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(PanelNavigation::normalise(Westring(c.base), Westring(c.target)).c_str(),
                     c.expected);
}

TEST_F(ReaderTest, CaseFilterConvertsNamesOnListedFileSystems) {
    Westring type, mount;
    PanelReader::lookupMount(Westring::fromUtf8(dir.path().c_str()), type, mount);
    // Without a mount type for the temporary directory the filter has nothing to match, so the
    // test is skipped.
    if (type.empty()) GTEST_SKIP() << "no mount table";
    // The list names this file system's type in lower case, so the reader converts case:
    // directories come out in upper case and files in lower case.
    settings().CaseFilter = Westring(L"msdos,") + Westring(type).toLower();
    TPanel panel;
    readInto(panel, dir.path());
    EXPECT_EQ(utf8(panel.fileSystemType), utf8(type));
    EXPECT_EQ(names(panel), (Names{"..", "ALPHA", "BETA", "_first.c", "middle.c", "zeta.txt"}));
}

TEST_F(ReaderTest, UnsortedReReadsInDirectoryOrder) {
    TPanel panel;
    readInto(panel, dir.path());
    // kSortUnsorted keeps the scanner's order after "..", so a second scan with the same pattern
    // gives the expected list.
    PanelSorting::setKey(panel, kSortUnsorted);
    Names expected{".."};
    DirScanner scanner;
    entry* e = nullptr;
    for (int code = scanner.open(Westring::fromUtf8(dir.path().c_str()), L"*", 0, e); code == 0;
         code = scanner.next(e))
        expected.push_back(utf8(Westring(e->name())));
    EXPECT_EQ(names(panel), expected);
}
