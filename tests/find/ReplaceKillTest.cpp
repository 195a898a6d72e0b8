#include "find/MultiFileReplace.h"
#include "tests/find/ReplaceHelpers.h"
#include "tests/support/KillAtRandom.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using findtest::options;
using findtest::wide;

std::string version(const char* word) {
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += std::string(word) + " x ";
    return text;
}

// A replace over several files, killed at moments drawn from a seed, 100
// times: every file holds one version or the other whole, and the next
// replace in a file clears what the killed one left beside it.
TEST(ReplaceKillTest, KilledReplacesLeaveWholeFilesAndNoTemporaries) {
    test::TempDir dir;
    const std::string alpha = version("alpha"), omega = version("omega");
    const std::vector<std::string> names = {"a.txt", "b.txt", "c.txt", "d.txt"};
    std::vector<std::string> files;
    for (const std::string& name : names)
        files.push_back(dir.write(name, alpha));
    int leftBehind = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        ASSERT_TRUE(test::killAtRandom(seed, 60000, [&](int round) {
            MultiFileReplace replace(round % 2 ? options(L"omega", L"alpha")
                                               : options(L"alpha", L"omega"));
            for (const std::string& file : files) {
                int count = 0;
                replace.replaceIn(wide(file), count);
            }
        }));
        for (const std::string& file : files) {
            const std::string now = test::readFile(file);
            ASSERT_TRUE(now == alpha || now == omega)
                << "seed " << seed << ": " << file << " holds " << now.size() << " bytes";
        }
        if (test::namesIn(dir.path()) != names) ++leftBehind;
        // The next start: " x " is in both versions, so every file is rewritten.
        MultiFileReplace next(options(L" x ", L" x "));
        for (const std::string& file : files) {
            int count = 0;
            ASSERT_EQ(0, next.replaceIn(wide(file), count)) << "seed " << seed;
        }
        ASSERT_EQ(names, test::namesIn(dir.path())) << "seed " << seed;
    }
    RecordProperty("runs_that_left_a_temporary", leftBehind);
    std::printf("replace kill runs that left a temporary: %d of 100\n", leftBehind);
}

} // namespace
