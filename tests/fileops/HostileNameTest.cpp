/*
 * Copies, moves and deletes files whose names hold quotes, shell syntax, a newline, a leading
 * dash, raw bytes, a backslash and wildcards, plus a directory with such a name. It checks that
 * every file arrives byte for byte at each step and that no name text is ever run as a command.
 */
#include "fileops/CopyCommand.h"
#include "fileops/DeleteCommand.h"
#include "tests/fileops/FileOpsFixture.h"

#include <gtest/gtest.h>

using namespace fileopstest;

namespace {

class HostileNameTest : public FileOpsTest {
protected:
    const std::vector<std::string> names = {
        "quote\"d 'name'",   "$(touch pwned)", "semi;colon", "new\nline", "-rf",
        "bad\xff\xfe bytes", "back\\slash",    "star*?",
    };
    // Each file holds its own name as its contents, so two files swapped or merged on the way fail
    // the later comparison.
    void makeAll(const std::string& where) {
        for (const std::string& name : names)
            dir.write(where + "/" + name, name);
        // A hostile directory name holding a file that starts with a dash and ends in a newline
        // makes the copy recurse through such names too.
        dir.mkdir(where + "/$(dir)\xff");
        dir.write(where + "/$(dir)\xff/-inner\n", "inner");
    }
    void expectAll(const std::string& where) {
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(test::readFile(where + "/" + name), name);
        }
        EXPECT_EQ(test::readFile(where + "/$(dir)\xff/-inner\n"), "inner");
    }
    std::vector<std::string> all() const {
        std::vector<std::string> result = names;
        result.push_back("$(dir)\xff");
        return result;
    }
};

TEST_F(HostileNameTest, CopyMoveAndDeleteByteForByte) {
    makeAll("src");
    readBoth();
    // all() adds the directory to the names, so the whole set is tagged.
    tag(left, all());
    pushKey(kbEnter);
    CopyCommand::run(left, right, 0);
    expectAll(target);
    expectAll(source);

    const std::string moved = dir.mkdir("moved");
    readBoth();
    tag(right, all());
    read(left, moved);
    pushKey(kbEnter);
    // The left panel now shows the empty "moved" directory, so this moves everything from the
    // right panel into it.
    CopyCommand::run(right, left, CopyCommand::kMove);
    expectAll(moved);
    for (const std::string& name : all())
        EXPECT_FALSE(exists(target + "/" + name)) << name;

    settings().Confirmations = 7;
    read(left, moved);
    tag(left, all());
    DeleteCommand::run(left, right);
    for (const std::string& name : all())
        EXPECT_FALSE(exists(moved + "/" + name)) << name;
    // A file called "pwned" appearing in the test directory or the working directory would mean
    // "$(touch pwned)" was run.
    EXPECT_FALSE(exists(dir / "pwned"));
    EXPECT_FALSE(exists("pwned"));
}

} // namespace
