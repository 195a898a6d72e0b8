/*
 * Tests reading help images made of records, each holding a little-endian 16-bit topic number, a
 * 16-bit length that includes the 4-byte header, and then zero-terminated lines. Helpers build
 * such images byte by byte. fromImage loads an image without a file, and topicLines reads a topic
 * back as UTF-8. Lookup walks the records in order and answers an unknown topic with the record
 * numbered 30000 at the end. The tests cover malformed images, loading from disk, and the help
 * file produced by the build.
 */
#include "shell/HelpFile.h"

#include "foundation/FileNameCodec.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// The low byte is written first.
void putWord(Bytes& out, unsigned value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// One record; `length` overrides the true length when not negative.
Bytes record(unsigned topic, const Lines& lines, int length = -1) {
    // Each line is followed by a zero byte, so {"a"} gives a 2-byte body and a length of 6.
    Bytes body;
    for (const std::string& line : lines) {
        body.insert(body.end(), line.begin(), line.end());
        body.push_back(0);
    }
    Bytes out;
    putWord(out, topic);
    putWord(out,
            length < 0 ? static_cast<unsigned>(body.size() + 4) : static_cast<unsigned>(length));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// found, when given, receives findTopic's own answer, which the malformed-image cases compare.
Lines topicLines(const HelpFile& help, unsigned topic, bool* found = nullptr) {
    std::vector<Westring> lines;
    bool ok = help.findTopic(topic, lines);
    if (found) *found = ok;
    Lines out;
    for (const Westring& line : lines)
        out.push_back(line.toUtf8().c_str());
    return out;
}

HelpFile fromImage(Bytes image) {
    HelpFile help;
    help.loadImage(std::move(image));
    return help;
}

} // namespace

TEST(HelpFile, WalkFindsTopicsAndFallsBackToTheLastRecord) {
    HelpFile help = fromImage(join(
        {record(0, {"Index"}), record(1, {"Panels", "", "F5 Copy"}), record(30000, {"No help"})}));
    EXPECT_EQ(topicLines(help, 1), (Lines{"Panels", "", "F5 Copy"}));
    EXPECT_EQ(topicLines(help, 0), (Lines{"Index"}));
    // Topic 42 is absent, so the 30000 record answers.
    EXPECT_EQ(topicLines(help, 42), (Lines{"No help"}));
}

TEST(HelpFile, TextIsCodePage850) {
    // 0x82 is e-acute, 0xCD the double horizontal line, 0x9C the pound sign.
    HelpFile help = fromImage(record(30000, {"caf\x82 \xcd\x9c"}));
    // The expected string is the UTF-8 form of those code page 850 bytes.
    EXPECT_EQ(topicLines(help, 5), (Lines{"caf\xc3\xa9 \xe2\x95\x90\xc2\xa3"}));
}

// Topic 7 is absent from every image, so each lookup must walk to the end. Lengths of 0 and 3 end
// the walk instead of looping or reading inside a header. A truncated header ends it too. An
// overlong final record shows the lines that exist, and bytes after a record's length are not read
// as lines.
TEST(HelpFile, MalformedImagesEndTheWalkSafely) {
    struct Case {
        const char* name;
        Bytes image;
        bool found;
        Lines lines;
    };
    const Case cases[] = {
        {"record length 0 would never advance",
         join({record(1, {"a"}, 0), record(30000, {"z"})}),
         false,
         {}},
        {"record length 3 is shorter than its header",
         join({record(1, {"a"}, 3), record(30000, {"z"})}),
         false,
         {}},
        {"no topic 30000 and no match", record(1, {"a"}), false, {}},
        {"header cut by the end of the file",
         join({record(1, {"a"}), Bytes{0x30, 0x75}}),
         false,
         {}},
        {"record longer than the file shows what is there",
         join({record(1, {"a"}), record(30000, {"first", "second"}, 400)}),
         true,
         {"first", "second"}},
        {"last line without its terminator",
         join({record(30000, {"x"}), Bytes{'t', 'a', 'i', 'l'}}),
         true,
         {"x"}},
        {"empty image", Bytes{}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpFile help = fromImage(c.image);
        bool found = true;
        EXPECT_EQ(topicLines(help, 7, &found), c.lines);
        EXPECT_EQ(found, c.found);
    }
    // A record whose length runs past the end keeps its partial last line.
    Bytes cut = record(30000, {"whole", "partial"});
    // Dropping the final terminator makes the stated length run one byte past the end, yet
    // "partial" is still returned.
    cut.pop_back();
    EXPECT_EQ(topicLines(fromImage(cut), 1), (Lines{"whole", "partial"}));
}

TEST(HelpFile, LoadReadsTheWholeFileOrNothing) {
    test::TempDir dir;
    Bytes image = join({record(2, {"Viewer"}), record(30000, {"none"})});
    std::string path = dir.write("vn.vnh", std::string(image.begin(), image.end()));
    HelpFile help;
    EXPECT_EQ(help.load(FileNameCodec::toWide(path.c_str())), 0);
    EXPECT_TRUE(help.loaded());
    EXPECT_EQ(topicLines(help, 2), (Lines{"Viewer"}));

    // A missing file gives ENOENT and a directory gives EINVAL. Either failure leaves loaded()
    // false, even after an earlier successful load.
    EXPECT_EQ(help.load(FileNameCodec::toWide((dir.path() + "/missing.vnh").c_str())), ENOENT);
    EXPECT_FALSE(help.loaded());
    EXPECT_EQ(help.load(FileNameCodec::toWide(dir.path().c_str())), EINVAL);
    EXPECT_FALSE(help.loaded());
}

// The help file built from data/help.txt holds a page for every topic the
// program asks for, each fitting the window.
TEST(HelpFile, BuiltHelpFileHasEveryTopic) {
    HelpFile help;
    ASSERT_EQ(help.load(FileNameCodec::toWide(VARNEL_BUILD_DIR "/data/vn.vnh")), 0)
        << "the help file is made by the varnel_help target";
    // Topic 29999 is not requested by the list below, so its page is taken as the fallback. Each
    // listed topic must differ from it.
    const Lines fallback = topicLines(help, 29999);
    ASSERT_FALSE(fallback.empty());
    const unsigned topics[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100, 101, 102, 103};
    for (unsigned topic : topics) {
        SCOPED_TRACE(topic);
        std::vector<Westring> lines;
        ASSERT_TRUE(help.findTopic(topic, lines));
        EXPECT_GT(lines.size(), 5u);
        EXPECT_NE(topicLines(help, topic), fallback);
        for (const Westring& line : lines)
            EXPECT_LE(line.length(), 72);
    }
}

// The Confirmations dialog ticks a box when its question is asked; its help
// page must say the same.
TEST(HelpFile, ConfirmationsPageSaysATickedBoxAsks) {
    HelpFile help;
    ASSERT_EQ(help.load(FileNameCodec::toWide(VARNEL_BUILD_DIR "/data/vn.vnh")), 0);
    std::string page;
    // The lines are joined into one text so that a phrase spanning a line break can still be
    // found.
    for (const std::string& line : topicLines(help, 6))
        page += line + "\n";
    EXPECT_NE(page.find("with a box ticked, Varnel asks"), std::string::npos) << page;
    EXPECT_EQ(page.find("ticked, Varnel goes ahead"), std::string::npos) << page;
}
