/*
 * Checks that ArchiveTemp::removeStale clears what a killed process left under TMP and nothing
 * else. bytes() and nameOf() give a Westring path as bytes and as its last component, for
 * comparing with directory listings.
 */
#include "archives/ArchiveTemp.h"
#include "foundation/FileNameCodec.h"
#include "tests/support/KillAtRandom.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string bytes(const Westring& path) {
    return FileNameCodec::toBytes(path).c_str();
}

std::string nameOf(const Westring& path) {
    const std::string full = bytes(path);
    return full.substr(full.rfind('/') + 1);
}

// Member copies and list files made and removed over and over by a process
// killed at moments drawn from a seed, 100 times: the next start removes
// what it left, and keeps what a living process holds and a planted link.
TEST(ArchiveTempKillTest, WhatAKilledProgramLeftGoesAtTheNextStart) {
    test::TempDir tmp;
    // ArchiveTemp::directory() is expected to follow TMP, so every temporary lands in tmp.
    setenv("TMP", tmp.path().c_str(), 1);
    Westring mine;
    ASSERT_EQ(ArchiveTemp::makeDirectory(ArchiveTemp::directory(), mine), 0);
    test::TempDir elsewhere;
    elsewhere.write("precious", "p");
    // A link named like a temporary, pointing at another directory: removeStale must keep it and
    // leave precious in its target.
    ASSERT_EQ(symlink(elsewhere.path().c_str(), (tmp / "VN#1.9").c_str()), 0);
    const std::vector<std::string> kept = {"VN#1.9", nameOf(mine)};
    // 64 KiB per copy gives the child time to be killed in the middle of writing it.
    const std::string member(1 << 16, 'm');
    int leftBehind = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        ASSERT_TRUE(test::killAtRandom(seed, 3000, [&](int) {
            Westring copy, list;
            int fd = -1;
            // Distinct exit codes tell which step failed in the child.
            if (ArchiveTemp::makeDirectory(ArchiveTemp::directory(), copy) != 0) _exit(3);
            if (FILE* f = fopen((bytes(copy) + "/member.txt").c_str(), "w")) {
                fwrite(member.data(), 1, member.size(), f);
                fclose(f);
            }
            if (ArchiveTemp::makeFile(list, fd) != 0) _exit(4);
            if (write(fd, "a\n", 2) != 2) _exit(5);
            close(fd);
            ArchiveTemp::remove(list);
            ArchiveTemp::remove(copy);
        }));
        // Counts runs that left something, before removeStale clears it.
        if (test::namesIn(tmp.path()) != kept) ++leftBehind;
        ArchiveTemp::removeStale();
        ASSERT_EQ(test::namesIn(tmp.path()), kept) << "seed " << seed;
    }
    EXPECT_EQ(test::readFile(elsewhere / "precious"), "p");
    ArchiveTemp::remove(mine);
    unsetenv("TMP");
    RecordProperty("runs_that_left_a_temporary", leftBehind);
    std::printf("archive temporaries: %d of 100 killed runs left some\n", leftBehind);
}

} // namespace
