/*
 * Checks description files. Names with quotes and blanks must survive makeLine and splitLine.
 * Removing a short name must keep lines of longer quoted names that begin with it. Two processes
 * adding descriptions to one directory's file must lose no line.
 */
#include "fileops/DescriptionFiles.h"
#include "foundation/FileNameCodec.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Westring wide(const std::string& path) {
    return FileNameCodec::toWide(path.c_str());
}

// Parses each line with splitLine and keeps the names, so the count below is of distinct names
// described.
std::set<std::string> namesDescribed(const std::string& file) {
    std::set<std::string> names;
    std::istringstream lines(test::readFile(file));
    std::string line, name, description;
    while (std::getline(lines, line))
        if (DescriptionFiles::splitLine(line, name, description)) names.insert(name);
    return names;
}

// Names with quotes and blanks in every place read back as written.
TEST(DescriptionNameTest, QuotesAndBlanksRoundTrip) {
    const char* names[] = {"\"q", "a\"b c", "two words", "tab\tname", "a b\"",
                           "\"",  "\"\"",   "x\"y",      "\"a b\"",   "ends\""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Only storable names are promised to round-trip, so this is asserted first.
        ASSERT_TRUE(DescriptionFiles::storable(name));
        std::string readName, description;
        const std::string line = DescriptionFiles::makeLine(name, "say \"hi\" there");
        ASSERT_TRUE(DescriptionFiles::splitLine(line, readName, description)) << line;
        EXPECT_EQ(readName, name) << line;
        EXPECT_EQ(description, "say \"hi\" there");
    }
    // A quote before a blank in a name that needs quotes cannot be told from
    // the end of the name.
    EXPECT_FALSE(DescriptionFiles::storable("a\" b"));
    EXPECT_FALSE(DescriptionFiles::storable("\"x\" y"));
    // A quote not followed by a blank is still storable.
    EXPECT_TRUE(DescriptionFiles::storable("a\"b"));
}

TEST(DescriptionNameTest, DeletingANameLeavesTheLineOfALongerQuotedName) {
    test::TempDir dir;
    // Three lines: a quoted name beginning "a", a plain "a", and a quoted name that itself starts
    // with a quote.
    dir.write("descript.ion", "\"a\"b c\" quoted one\na plain one\n\"\"q\" leading quote\n");
    DescriptionFiles descriptions;
    std::string text;
    ASSERT_TRUE(descriptions.lookup(wide(dir / "a\"b c"), text));
    EXPECT_EQ(text, "quoted one");
    ASSERT_TRUE(descriptions.lookup(wide(dir / "\"q"), text));
    EXPECT_EQ(text, "leading quote");
    // remove returns 0 and drops only the plain "a" line, not the quoted one that starts with the
    // same letter.
    EXPECT_EQ(descriptions.remove(wide(dir / "a")), 0);
    EXPECT_EQ(test::readFile(dir / "descript.ion"),
              "\"a\"b c\" quoted one\n\"\"q\" leading quote\n");
    EXPECT_EQ(descriptions.remove(wide(dir / "\"q")), 0);
    EXPECT_EQ(test::readFile(dir / "descript.ion"), "\"a\"b c\" quoted one\n");
}

// Two instances describe files of one directory at once: no line is lost.
TEST(DescriptionSharingTest, TwoInstancesChangingOneFileKeepEveryLine) {
    test::TempDir dir;
    dir.mkdir("from");
    dir.write("from/descript.ion", "s the description\n");
    dir.mkdir("to");
    // 300 names per process, so 600 lines are expected in the end.
    constexpr int kEach = 300;
    auto describe = [&dir](const char* prefix) {
        DescriptionFiles descriptions;
        for (int i = 0; i < kEach; ++i) {
            const std::string name = prefix + std::to_string(i);
            // copy writes a line for the new name with the description of "s"; the files
            // themselves are never created.
            if (descriptions.copy(wide(dir / "from/s"), wide(dir / ("to/" + name))) != 0)
                return false;
            descriptions.forget();
        }
        return true;
    };
    // The child runs its own loop and leaves through _exit with 0 or 1, so it never returns into
    // the test framework.
    const pid_t child = fork();
    if (child == 0) _exit(describe("child") ? 0 : 1);
    EXPECT_TRUE(describe("parent"));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(namesDescribed(dir / "to/descript.ion").size(), size_t{2 * kEach});
    // The target directory holds only the description file, with no temporary or lock file left
    // behind.
    EXPECT_EQ(test::namesIn(dir / "to"), std::vector<std::string>{"descript.ion"});
}

} // namespace
