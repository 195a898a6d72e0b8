#include "tests/support/ChildMemory.h"
#include "tests/viewer/ViewerFixture.h"

#include <unistd.h>

namespace viewertest {
namespace {

class ViewerBadInputTest : public ViewerTest {
protected:
    // Views the file in a child, at its start, its end, wrapped and in hex;
    // the child's peak memory, or -1 when it crashed or could not open it.
    long long viewInChild(const std::string& file) {
        return test::peakMemoryOf([&] {
            viewer = std::make_unique<FileViewer>(console());
            if (viewer->openForViewing(Westring::fromUtf8(file.c_str())) != 0) _exit(3);
            viewer->drawAll();
            keys({kbCtrlEnd, kbF2, kbCtrlHome, kbF4, kbCtrlEnd});
        });
    }
};

TEST_F(ViewerBadInputTest, AHundredMegabyteLineIsViewedWithoutReadingItWhole) {
    if (!test::kMemoryMeasurable) GTEST_SKIP() << "peak memory means nothing under a sanitizer";
    const size_t size = 100u << 20;
    const std::string file = dir / "line.txt";
    ASSERT_TRUE(test::writeOneLine(file, size));
    const long long peak = viewInChild(file);
    unlink(file.c_str());
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 2LL * static_cast<long long>(size)) << peak;
}

TEST_F(ViewerBadInputTest, TruncatedAndBinaryFilesOpen) {
    std::string binary;
    for (int i = 0; i < (1 << 20); ++i)
        binary += static_cast<char>((i * 2654435761u) >> 24);
    const std::string cases[] = {
        "\xef\xbb\xbftruncated UTF-8 \xe2\x82",
        std::string("\xff\xfe" "a\0b\0c", 7),
        std::string("\x00\x01\x02\r\r\n\x1a", 7),
        binary,
    };
    for (const std::string& contents : cases)
        EXPECT_GT(viewInChild(dir.write("bad.bin", contents)), 0) << "the viewer crashed";
}

} // namespace
} // namespace viewertest
