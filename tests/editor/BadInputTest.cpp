#include "foundation/TextFileReader.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/ChildMemory.h"

#include <unistd.h>

namespace {

using VNEditor::EditorFile;

class BadInputTest : public test::EditorFixture {
protected:
    // Loads the file in a child, moves to its end and back; the child's
    // peak memory, or -1 when the load failed or the child crashed.
    long long loadInChild(const std::string& path) {
        return test::peakMemoryOf([&] {
            editor.fileName = Westring::fromUtf8(path.c_str());
            pushKey(kbEnter); // a message box, if the file is refused
            EditorFile::load(editor, editor.fileName, EditorFile::LoadRequest());
            key(kbCtrlPgDn);
            key(kbEnd);
            key(kbCtrlPgUp);
        });
    }
};

TEST_F(BadInputTest, AHundredMegabyteLineLoadsInBoundedMemory) {
    if (!test::kMemoryMeasurable) GTEST_SKIP() << "peak memory means nothing under a sanitizer";
    const size_t size = 100u << 20;
    const std::string path = dir / "line.txt";
    ASSERT_TRUE(test::writeOneLine(path, size));
    const long long peak = loadInChild(path);
    unlink(path.c_str());
    ASSERT_GT(peak, 0);
    // A character takes four bytes in the editor, and the line is held
    // twice for a moment while it is split: ten times the file is the limit.
    EXPECT_LT(peak, 10LL * static_cast<long long>(size)) << peak;
}

// A line longer than the reader builds (its limit lowered here) is refused
// with "out of memory", never loaded in part or written past its buffer.
TEST_F(BadInputTest, ALineBeyondTheReadersLimitIsRefused) {
    const int64_t limit = TextFileReader::lineLimit;
    TextFileReader::lineLimit = 1 << 17;
    const std::string path = dir / "long.txt";
    ASSERT_TRUE(test::writeOneLine(path, 1 << 20));
    std::string shown;
    window().setStarvationLimit(50);
    window().setFailureHandler([&](const std::string&) {
        if (shown.empty()) shown = screenText();
    });
    const int result =
        EditorFile::load(editor, Westring::fromUtf8(path.c_str()), EditorFile::LoadRequest());
    TextFileReader::lineLimit = limit;
    EXPECT_EQ(result, EditorFile::kCancelled);
    EXPECT_NE(shown.find("out of memory"), std::string::npos) << shown;
}

TEST_F(BadInputTest, TruncatedAndBinaryFilesLoad) {
    std::string binary;
    for (int i = 0; i < (1 << 20); ++i)
        binary += static_cast<char>((i * 2654435761u) >> 24);
    const std::string cases[] = {
        "\xef\xbb\xbftruncated UTF-8 \xe2\x82",     // cut inside a character
        std::string("\xff\xfe" "a\0b\0c", 7),            // UTF-16 cut inside a unit
        std::string("\x00\x01\x02\r\r\n\x1a", 7),    // control bytes
        binary,
    };
    for (const std::string& contents : cases) {
        const std::string path = dir.write("bad.bin", contents);
        EXPECT_GT(loadInChild(path), 0) << "the load crashed";
    }
}

} // namespace
