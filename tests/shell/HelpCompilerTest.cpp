// The help compiler (tools/vn-helpc) run on small sources: the records it
// writes are the ones the help viewer reads, and bad sources stop the build.

#include "foundation/FileNameCodec.h"
#include "shell/HelpFile.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The build directory is fixed when the test is compiled, so the tool must already have been built
// there.
const std::string kCompiler = VARNEL_BUILD_DIR "/tools/vn-helpc";

// Runs the compiler; returns its exit status (-1 when it did not exit).
int compile(const test::TempDir& dir, const std::string& source) {
    std::string in = dir.write("help.txt", source);
    // Single quotes keep spaces in the paths intact through the shell, and the compiler's error
    // output is discarded.
    std::string command =
        "'" + kCompiler + "' '" + in + "' '" + (dir / "out.vnh") + "' 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// findTopic's own result is ignored here, so a missing topic and an empty page look the same.
std::vector<std::string> topic(const HelpFile& help, unsigned number) {
    std::vector<Westring> lines;
    help.findTopic(number, lines);
    std::vector<std::string> out;
    for (const Westring& line : lines)
        out.push_back(line.toUtf8().c_str());
    return out;
}

} // namespace

// The source lists topic 30000 first and a "@@#" comment line before it. The image still begins
// with topic 1 and ends with the fallback. Trailing blank lines are dropped, and the tab after
// four characters becomes four spaces.
TEST(HelpCompiler, WritesRecordsInCodePage850WithTheLastTopicLast) {
    test::TempDir dir;
    ASSERT_EQ(compile(dir, "@@# comment\n"
                           "@@topic 30000 Fallback\n"
                           "None\n"
                           "@@topic 1 Panels\n"
                           "Caf\xc3\xa9\tx\n"
                           "\n"
                           "last\n"
                           "\n\n"
                           "@@topic 2\n"
                           "Viewer\n"),
              0);
    std::string image = test::readFile(dir / "out.vnh");
    // Topic 1 first: number 1, length 4 + "Caf\x82    x\0" + "\0" + "last\0".
    ASSERT_GE(image.size(), 4u);
    // The header is 0x0001 for the topic and 0x0014 = 20 for the length. That length is 4 header
    // bytes + 10 + 1 + 5 bytes of lines.
    EXPECT_EQ(image.substr(0, 4), std::string("\x01\x00\x14\x00", 4));
    EXPECT_EQ(image.substr(4, 10), std::string("Caf\x82    x\0", 10));

    HelpFile help;
    ASSERT_EQ(help.load(FileNameCodec::toWide((dir / "out.vnh").c_str())), 0);
    EXPECT_EQ(topic(help, 1), (std::vector<std::string>{"Caf\xc3\xa9    x", "", "last"}));
    EXPECT_EQ(topic(help, 2), (std::vector<std::string>{"Viewer"}));
    // Topic 9 was never defined, so the loaded file answers with the fallback page.
    EXPECT_EQ(topic(help, 9), (std::vector<std::string>{"None"}));
    // The fallback record is the last one in the file.
    EXPECT_EQ(image.substr(image.size() - 9), std::string("\x30\x75\x09\x00None\0", 9));
}

// The rejected sources include a line of 73 characters, so 72 is the widest line accepted. A topic
// number of 70000 is also rejected as out of range.
TEST(HelpCompiler, RefusesBadSources) {
    struct Case {
        const char* name;
        std::string source;
    };
    const Case cases[] = {
        {"no topic 30000", "@@topic 1\ntext\n"},
        {"duplicate topic", "@@topic 1\na\n@@topic 1\nb\n@@topic 30000\nc\n"},
        {"line wider than the window", "@@topic 30000\n" + std::string(73, 'x') + "\n"},
        {"character outside code page 850", "@@topic 30000\n\xe2\x82\xac\n"},
        {"invalid UTF-8", "@@topic 30000\n\xc3\n"},
        {"text before the first topic", "stray\n@@topic 30000\nc\n"},
        {"topic number out of range", "@@topic 70000\na\n@@topic 30000\nc\n"},
        {"unknown directive", "@@topic 30000\n@@include x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        // Every rejected source must end with exit status 1 and leave no output file behind.
        EXPECT_EQ(compile(dir, c.source), 1);
        EXPECT_FALSE(test::fileExists(dir / "out.vnh"));
    }
}
