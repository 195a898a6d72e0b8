#include "find/ContentSearch.h"
#include "find/FindQuery.h"
#include "find/MultiFileReplace.h"
#include "tests/find/ReplaceHelpers.h"
#include "tests/support/ChildMemory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using findtest::options;
using findtest::wide;

FindQuery query(const wchar_t* text, int codePage) {
    FindQuery q;
    q.text = text;
    q.codePage = codePage;
    return q;
}

std::string binary(size_t size) {
    std::string bytes(size, 0);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 2654435761u) >> 24);
    return bytes;
}

// Files that are not what a text search expects. Each is searched by
// characters (encoding detected), by bytes in a code page, and replaced in:
// a match is found where it stands, and a file without one stays as it is.
TEST(FindBadInputTest, TruncatedAndBinaryFilesAreSearchedAndReplacedIn) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string contents;
        int64_t match; // offset of "needle", -1 for none
    } cases[] = {
        {"utf8 cut in a character", "\xef\xbb\xbf\x61 needle \xe2\x82", 5},
        {"utf16 cut in a unit", std::string("\xff\xfen\0e\0e\0d\0l\0e\0x", 15), 2},
        {"lone surrogate at the end", std::string("\xff\xfen\0\x00\xd8", 6), -1},
        {"binary", binary(1 << 20), -1},
        {"binary with text", binary(1 << 20) + "needle" + std::string(3, '\0'), 1 << 20},
        {"empty", "", -1},
    };
    for (const Case& c : cases) {
        const std::string file = dir.write("bad.bin", c.contents);
        const int64_t characters = ContentSearch(query(L"needle", 0)).search(wide(file));
        EXPECT_EQ(characters, c.match < 0 ? ContentSearch::kNotFound : c.match) << c.name;
        const int64_t bytes = ContentSearch(query(L"needle", 1252)).search(wide(file));
        if (c.contents.compare(0, 2, "\xff\xfe") != 0) {
            EXPECT_EQ(bytes, c.match < 0 ? ContentSearch::kNotFound : c.match) << c.name;
        }
        int count = -1;
        EXPECT_EQ(0, MultiFileReplace(options(L"needle", L"pin")).replaceIn(wide(file), count))
            << c.name;
        const bool byteMatch = c.contents.find("needle") != std::string::npos;
        EXPECT_EQ(count, byteMatch ? 1 : 0) << c.name;
        std::string expected = c.contents;
        if (byteMatch) expected.replace(expected.find("needle"), 6, "pin");
        EXPECT_EQ(test::readFile(file), expected) << c.name;
    }
}

// A 100 MB file without a line end, its one match at the very end: the
// search and the replace stream through it, in a child whose peak memory
// is measured.
TEST(FindBadInputTest, AHundredMegabyteLineIsSearchedAndReplacedInLittleMemory) {
    if (!test::kMemoryMeasurable) GTEST_SKIP() << "peak memory means nothing under a sanitizer";
    test::TempDir dir;
    const size_t size = 100u << 20;
    const std::string file = dir / "line.txt";
    ASSERT_TRUE(test::writeOneLine(file, size, "needle"));
    const long long searchPeak = test::peakMemoryOf([&] {
        if (ContentSearch(query(L"needle", 0)).search(wide(file)) != int64_t(size)) _exit(3);
        if (ContentSearch(query(L"needle", 1252)).search(wide(file)) != int64_t(size)) _exit(4);
        if (ContentSearch(query(L"absent", 0)).search(wide(file)) != ContentSearch::kNotFound)
            _exit(5);
    });
    const long long replacePeak = test::peakMemoryOf([&] {
        int count = 0;
        if (MultiFileReplace(options(L"needle", L"pin")).replaceIn(wide(file), count) != 0 ||
            count != 1)
            _exit(3);
    });
    struct stat st {};
    ASSERT_EQ(0, stat(file.c_str(), &st));
    EXPECT_EQ(uint64_t(st.st_size), size + 3);
    unlink(file.c_str());
    ASSERT_GT(searchPeak, 0) << "the search failed or crashed";
    ASSERT_GT(replacePeak, 0) << "the replace failed or crashed";
    EXPECT_LT(searchPeak, 2LL * static_cast<long long>(size)) << searchPeak;
    EXPECT_LT(replacePeak, 2LL * static_cast<long long>(size)) << replacePeak;
    std::printf("100 MB line: peak memory %lld KB searching, %lld KB replacing\n", searchPeak >> 10,
                replacePeak >> 10);
}

} // namespace
