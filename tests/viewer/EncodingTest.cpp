/*
 * Checks that the viewer detects UTF-16 and UTF-32 in both byte orders, with and without a byte
 * order mark. It also checks that CodePageList steps through a comma list of code pages, and that
 * Alt-C and Alt-T switch the display between them. The helpers build the wide files byte by byte,
 * so the expected encoding is known exactly.
 */
#include "tests/viewer/ViewerFixture.h"

#include "viewer/CodePageList.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerFileList.h"

#include <cerrno>

namespace viewertest {
namespace {

// Each code unit becomes two bytes, high first when bigEndian: U+00FC gives FC 00 little-endian
// and 00 FC big-endian.
std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes;
    for (char16_t c : text) {
        const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string utf32(const std::u32string& text, bool bigEndian) {
    std::string bytes;
    for (char32_t c : text)
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(c >> (bigEndian ? 24 - 8 * i : 8 * i));
    return bytes;
}

struct WideCase {
    const char* name;
    std::string bytes;
    EncodingMode mode;
};

TEST_F(ViewerTest, WideEncodingsWithAndWithoutAMarkShowTheirText) {
    const std::u16string text16 = u"Gr\u00fc\u00dfe an alle\nzwei\ndrei\nvier\nf\u00fcnf\n";
    const std::u32string text32 = U"Gr\u00fc\u00dfe an alle\nzwei\ndrei\nvier\nf\u00fcnf\n";
    const WideCase cases[] = {
        {"UTF-16LE with mark", utf16(u"\uFEFF" + text16, false), EncodingUtf16LE},
        {"UTF-16BE with mark", utf16(u"\uFEFF" + text16, true), EncodingUtf16BE},
        {"UTF-16LE", utf16(text16, false), EncodingUtf16LE},
        {"UTF-16BE", utf16(text16, true), EncodingUtf16BE},
        {"UTF-32LE with mark", utf32(U"\uFEFF" + text32, false), EncodingUtf32LE},
        {"UTF-32BE with mark", utf32(U"\uFEFF" + text32, true), EncodingUtf32BE},
        {"UTF-32LE", utf32(text32, false), EncodingUtf32LE},
        {"UTF-32BE", utf32(text32, true), EncodingUtf32BE},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.bytes);
        EXPECT_EQ(viewer->encoding(), c.mode);
        // Four text rows show the first four lines; Down and Up then check that stepping one line
        // works in both directions in each encoding.
        EXPECT_EQ(text(), "Grüße an alle\nzwei\ndrei\nvier");
        keys({kbDown});
        EXPECT_EQ(text(), "zwei\ndrei\nvier\nfünf");
        keys({kbUp});
        EXPECT_EQ(text(), "Grüße an alle\nzwei\ndrei\nvier");
    }
}

TEST_F(ViewerTest, CodePageListCyclesAndSkipsTheSystemCodePage) {
    const int system = TextFileReader::defaultCodePage();
    CodePageList list;
    int error = 0;
    const Estring entries = Estring((std::to_string(1251) + ",866," + std::to_string(system)).c_str());
    EXPECT_EQ(list.takeNext(entries, error), 1251);
    EXPECT_EQ(list.takeNext(entries, error), 866);
    EXPECT_EQ(list.takeNext(entries, error), 0) << "the system code page counts as none";
    EXPECT_EQ(list.takeNext(entries, error), 1251) << "the list cycles";
    EXPECT_EQ(error, 0);
    CodePageList one;
    EXPECT_EQ(one.takeNext("1251", error), 1251);
    EXPECT_EQ(one.takeNext("1251", error), 1251);
    CodePageList bad;
    // An entry that is not a code page yields 0 and sets EINVAL, and the next call moves on to the
    // following entry.
    EXPECT_EQ(bad.takeNext("99999,1251", error), 0);
    EXPECT_EQ(error, EINVAL);
    EXPECT_EQ(bad.takeNext("99999,1251", error), 1251);
}

TEST_F(ViewerTest, AltCAndAltTShowTheFileInTheListedCodePages) {
    open("\xC0\xE1\xE2\n");
    settings().TranslateCP = "1251,866";
    // Alt-C followed by Enter leaves the first listed code page, 1251, in use.
    keys({kbAlt('c'), kbEnter});
    EXPECT_EQ(viewer->encoding(), EncodingCodePage);
    EXPECT_EQ(viewer->codePage(), 1251);
    EXPECT_EQ(text().substr(0, text().find('\n')), "Абв");
    keys({kbAlt('t')});
    EXPECT_EQ(viewer->codePage(), 866);
    EXPECT_NE(text().substr(0, text().find('\n')), "Абв");
}

} // namespace
} // namespace viewertest
