/*
 * Checks that TempDir's destructor still removes its whole tree after a subdirectory's permissions
 * are cleared.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(TempDir, RemovesUnreadableSubdirectories) {
    std::string path;
    {
        test::TempDir dir;
        path = dir.path();
        dir.mkdir("a/b");
        dir.write("a/b/f", "x");
        ASSERT_EQ(test::readFile(dir / "a/b/f"), "x");
        chmod((dir / "a").c_str(), 0);
    }
    EXPECT_FALSE(test::fileExists(path));
}
