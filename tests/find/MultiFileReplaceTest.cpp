/*
 * Tests replacing text in single files through replaceIn(), which returns an errno-style code and
 * hands back the number of replacements. The cases cover counts, case and whole-word options and
 * code pages. They also cover what is left on disk: untouched files, kept mode, owner and links,
 * removed leftovers, and an intact original on failure.
 */
#include "find/MultiFileReplace.h"
#include "tests/find/ReplaceHelpers.h"
#include "tests/support/TempDir.h"
#include "tests/support/WithoutPrivileges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using findtest::options;
using findtest::wide;

TEST(MultiFileReplace, ReplacesInEveryFileWithCounts) {
    test::TempDir dir;
    // The third file is larger than a piece, with matches across piece edges.
    std::string big;
    // Tokens 0, 700, 1400, 2100 and 2800 are 'Alpha', giving 5 matches in 12010 bytes (2995
    // four-byte and 5 six-byte tokens). Matching ignores case by default, which also catches
    // 'ALPHA' in two.txt.
    for (int i = 0; i < 3000; ++i)
        big += i % 700 == 0 ? "Alpha " : "abc ";
    const std::string files[] = {dir.write("one.txt", "alpha beta alpha\n"),
                                 dir.write("two.txt", "ALPHA"), dir.write("three.txt", big)};
    MultiFileReplace replace(options(L"alpha", L"gamma-delta"));
    int counts[3] = {};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, replace.replaceIn(wide(files[i]), counts[i]));
    EXPECT_EQ(2, counts[0]);
    EXPECT_EQ(1, counts[1]);
    EXPECT_EQ(5, counts[2]);
    EXPECT_EQ("gamma-delta beta gamma-delta\n", test::readFile(files[0]));
    EXPECT_EQ("gamma-delta", test::readFile(files[1]));
    std::string expected;
    for (int i = 0; i < 3000; ++i)
        expected += i % 700 == 0 ? "gamma-delta " : "abc ";
    EXPECT_EQ(expected, test::readFile(files[2]));
    // Only the three files remain, so no temporary file is left behind.
    EXPECT_EQ((std::vector<std::string>{"one.txt", "three.txt", "two.txt"}),
              test::namesIn(dir.path()));
}

TEST(MultiFileReplace, CaseAndWholeWordOptions) {
    test::TempDir dir;
    const std::string file = dir.write("a.txt", "cat Cat cats scat cat_x Kätzchen cat");
    auto o = options(L"cat", L"dog");
    o.caseSensitive = true;
    o.wholeWord = true;
    int count = 0;
    ASSERT_EQ(0, MultiFileReplace(o).replaceIn(wide(file), count));
    // Only the first and the last 'cat' qualify. 'Cat' fails on case, 'cats' and 'scat' are parts
    // of words, and in 'cat_x' the underscore counts as part of the word.
    EXPECT_EQ(2, count);
    EXPECT_EQ("dog Cat cats scat cat_x Kätzchen dog", test::readFile(file));
}

TEST(MultiFileReplace, CodePageEncodesTextAndReplacement) {
    test::TempDir dir;
    const std::string file = dir.write("a.txt", "Gr\xFC\xDF"
                                                "e!");
    auto o = options(L"grüße", L"Ärger");
    o.codePage = 1252;
    int count = 0;
    ASSERT_EQ(0, MultiFileReplace(o).replaceIn(wide(file), count));
    EXPECT_EQ(1, count);
    // The replacement is written in the code page's bytes as well, not as UTF-8.
    EXPECT_EQ("\xC4rger!", test::readFile(file));
}

TEST(MultiFileReplace, FileWithoutOccurrenceIsNotTouched) {
    test::TempDir dir;
    const std::string file = dir.write("a.txt", "nothing to see");
    // Backdating both times makes any rewrite show up in the modification time.
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, file.c_str(), old, 0));
    struct stat before, after;
    ASSERT_EQ(0, stat(file.c_str(), &before));
    // The count starts at -1 to prove it is set even when nothing matches.
    int count = -1;
    EXPECT_EQ(0, MultiFileReplace(options(L"needle", L"pin")).replaceIn(wide(file), count));
    ASSERT_EQ(0, stat(file.c_str(), &after));
    EXPECT_EQ(0, count);
    // The same inode and the old time show the file was neither replaced nor written.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(1000000000, after.st_mtim.tv_sec);
    EXPECT_EQ("nothing to see", test::readFile(file));
}

TEST(MultiFileReplace, KeepsPermissionsOwnerAndLinks) {
    test::TempDir dir;
    const std::string file = dir.write("run.sh", "echo old\n");
    ASSERT_EQ(0, chmod(file.c_str(), 0751));
    // As root, the file gets another owner, which must then be restored; any other user keeps its
    // own.
    ASSERT_EQ(0, chown(file.c_str(), getuid() == 0 ? 1234 : getuid(), getgid()));
    ASSERT_EQ(0, symlink("run.sh", (dir / "link").c_str()));
    int count = 0;
    // The replace goes through the link: the target's text changes while the link stays a link.
    ASSERT_EQ(0, MultiFileReplace(options(L"old", L"new")).replaceIn(wide(dir / "link"), count));
    struct stat st, link;
    ASSERT_EQ(0, stat(file.c_str(), &st));
    ASSERT_EQ(0, lstat((dir / "link").c_str(), &link));
    EXPECT_EQ(0751u, st.st_mode & 07777);
    EXPECT_EQ(getuid() == 0 ? 1234u : getuid(), st.st_uid);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ("echo new\n", test::readFile(file));
}

TEST(MultiFileReplace, LeftoversOfAKilledReplaceGoButOtherFilesStay) {
    test::TempDir dir;
    const std::string file = dir.write("a.txt", "old text");
    const std::string infix = MultiFileReplace::kTemporaryInfix;
    // This name has the same base, infix and six-character suffix as a temporary left by a killed
    // replace.
    dir.write("a.txt" + infix + "Xy12z9", "half written");
    // Names like a temporary's but for their length, or another file's.
    const std::vector<std::string> others = {"a.txt" + infix + ".tmp", "a.txt" + infix + "Xy12z",
                                             "b.txt" + infix + "Xy12z9"};
    for (const std::string& name : others)
        dir.write(name, "someone's");
    int count = 0;
    // Only that exact leftover is removed; the near misses and the other file's leftover stay.
    EXPECT_EQ(0, MultiFileReplace(options(L"old", L"new")).replaceIn(wide(file), count));
    EXPECT_EQ(1, count);
    EXPECT_EQ("new text", test::readFile(file));
    std::vector<std::string> expected = others;
    expected.push_back("a.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, test::namesIn(dir.path()));
}

TEST(MultiFileReplace, FailureLeavesTheOriginalUntouched) {
    int count = 0;
    // A directory the user may not write into.
    test::TempDir locked;
    const std::string kept = locked.write("b.txt", "old text");
    // A directory without write permission makes replaceIn fail with EACCES. The file keeps its
    // text, and no extra name appears.
    ASSERT_EQ(0, chmod(locked.path().c_str(), 0555));
    {
        WithoutPrivileges user(locked.path());
        ASSERT_TRUE(user.ok());
        EXPECT_EQ(EACCES, MultiFileReplace(options(L"old", L"new")).replaceIn(wide(kept), count));
    }
    // Write permission is given back once user has gone out of scope.
    chmod(locked.path().c_str(), 0700);
    EXPECT_EQ("old text", test::readFile(kept));
    EXPECT_EQ(std::vector<std::string>{"b.txt"}, test::namesIn(locked.path()));
}

} // namespace
