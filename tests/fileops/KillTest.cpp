/*
 * Interrupts copies and moves at moments drawn from a seed, then checks what is on disk.
 * Overwriting a file must keep both sources and leave the destination holding one whole version. A
 * move off a separate file system must leave at least one whole copy.
 */
#include "fileops/CopyEngine.h"
#include "fileops/CopyProgress.h"
#include "fileops/DeleteEngine.h"
#include "fileops/DescriptionFiles.h"
#include "tests/fileops/FileOpsFixture.h"
#include "tests/support/KillAtRandom.h"

#include <gtest/gtest.h>
#include <memory>

using namespace fileopstest;

namespace {

// Copies and moves killed at moments drawn from a seed, 100 times each.
class KillTest : public FileOpsTest {
protected:
    // A fresh engine, progress and description set are built on each call, so no state passes from
    // one round to the next; the result is copyCore's, and 0 means success.
    int copy(const std::string& from, const std::string& to, bool move,
             CopyEngine::Replace replace) {
        CopyProgress progress;
        DescriptionFiles descriptions;
        DeleteEngine deleter(descriptions);
        deleter.setConfirmations(7);
        CopyEngine engine(progress, descriptions, deleter);
        return engine.copyCore(wide(from), wide(to), move, replace);
    }
};

TEST_F(KillTest, KilledOverwritesKeepTheSourceAndAWholeDestination) {
    // The two versions differ in size (1 MiB of 'a', 512 KiB of 'b'), so a truncated or mixed
    // destination equals neither.
    const std::string versions[2] = {std::string(1 << 20, 'a'), std::string(1 << 19, 'b')};
    dir.write("src/a", versions[0]);
    dir.write("src/b", versions[1]);
    dir.write("dst/f", versions[0]);
    int leftBehind = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        // Rounds alternate between copying a and b over dst/f, so each round replaces one version
        // with the other.
        ASSERT_TRUE(test::killAtRandom(seed, 20000, [&](int round) {
            copy(source + (round % 2 ? "/b" : "/a"), target + "/f", false,
                 CopyEngine::Replace::Yes);
        }));
        EXPECT_EQ(test::readFile(source + "/a"), versions[0]) << "seed " << seed;
        EXPECT_EQ(test::readFile(source + "/b"), versions[1]) << "seed " << seed;
        const std::string now = test::readFile(target + "/f");
        ASSERT_TRUE(now == versions[0] || now == versions[1]) << "seed " << seed;
        // A temporary left beside f is counted, not failed; the whole copy that follows must
        // succeed and leave none.
        if (!test::leftovers(target, "f").empty()) ++leftBehind;
        ASSERT_EQ(copy(source + "/a", target + "/f", false, CopyEngine::Replace::Yes), 0);
        ASSERT_EQ(test::leftovers(target, "f"), "") << "seed " << seed;
    }
    RecordProperty("runs_that_left_a_temporary", leftBehind);
}

// The source lies on a tmpfs of its own, so a move must copy and delete.
TEST_F(KillTest, KilledCrossDeviceMovesKeepOneWholeCopy) {
    TmpfsMount mount(source, "size=8m");
    if (!mount.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (" << mount.why() << "); needs root";
    const std::string contents(1 << 20, 'm');
    // Even rounds move src/f to dst/f and odd rounds move it back, so the file keeps crossing
    // between the two file systems.
    const std::string there[2] = {source + "/f", target + "/f"};
    for (unsigned seed = 1; seed <= 100; ++seed) {
        // Each seed starts with a whole source and no destination.
        dir.write("src/f", contents);
        ::unlink(there[1].c_str());
        ASSERT_TRUE(test::killAtRandom(seed, 20000, [&](int round) {
            copy(there[round % 2], there[1 - round % 2], true, CopyEngine::Replace::No);
        }));
        ASSERT_TRUE(test::readFile(there[0]) == contents || test::readFile(there[1]) == contents)
            << "seed " << seed << ": no whole copy is left";
        ::unlink(there[1].c_str());
    }
}

} // namespace
