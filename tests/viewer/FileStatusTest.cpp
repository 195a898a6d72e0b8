/*
 * Tests FileStatusStore, which hands out one HISTREC per file name, and CFormatSelectDlg, which
 * picks a file's encoding, code page, byte order mark and byte order. The dialog tests queue keys,
 * run the dialog and read back the FileFormat it holds; run returns 13 when ended with Enter and
 * 27 with Esc.
 */
#include "console/KeyCodes.h"
#include "foundation/TextFileReader.h"
#include "tests/support/screen/ScreenTest.h"
#include "viewer/CFormatSelectDlg.h"
#include "viewer/FileStatusStore.h"

#include <gtest/gtest.h>

namespace {

using test::picture;

TEST(FileStatusStore, NamesCompareExactlyAndRecordsStartAtZero) {
    FileStatusStore store;
    HISTREC* lower = store.obtain(Westring(L"/tmp/a.txt"));
    lower->viewerOffset = 77;
    // The two names differ only in case, and the store keeps them as two records.
    HISTREC* upper = store.obtain(Westring(L"/tmp/A.txt"));
    EXPECT_NE(lower, upper);
    EXPECT_EQ(upper->viewerOffset, 0);
    EXPECT_EQ(upper->topLine, 0);
    // obtain on a known name returns the same record, with its values kept.
    EXPECT_EQ(store.obtain(Westring(L"/tmp/a.txt")), lower);
    EXPECT_EQ(store.lookup(Westring(L"/tmp/a.txt"))->viewerOffset, 77);
    // A prefix of a stored name does not match, so lookup gives nullptr.
    EXPECT_EQ(store.lookup(Westring(L"/tmp/a.tx")), nullptr);
    EXPECT_EQ(store.count(), 2);
}

TEST(FileStatusStore, KeepsOffsetsPastFourGibibytes) {
    FileStatusStore store;
    // 5 << 30 is 5 GiB, beyond what 32 bits hold.
    store.obtain(Westring(L"big"))->viewerOffset = int64_t(5) << 30;
    EXPECT_EQ(store.lookup(Westring(L"big"))->viewerOffset, int64_t(5) << 30);
}

class FormatSelectTest : public test::ScreenTest {
protected:
    // Runs the dialog on `format` with the keys (OK added), returning what
    // it chose; -1 mode when it was cancelled.
    FileFormat choose(const FileFormat& format, std::initializer_list<uint32_t> keys,
                      int* result = nullptr) {
        CFormatSelectDlg dialog(Westring(L"Select File Encoding"), format);
        for (uint32_t key : keys)
            pushKey(key);
        const int answer = dialog.run();
        if (result) *result = answer;
        return dialog.format();
    }
};

TEST_F(FormatSelectTest, Picture) {
    FileFormat format;
    format.mode = EncodingUtf16BE;
    format.byteOrderMark = true;
    CFormatSelectDlg dialog(Westring(L"Select File Encoding"), format);
    // Constructing the dialog is enough to draw it; UTF-16 big-endian shows as the UTF-16 button
    // with both boxes ticked.
    EXPECT_EQ(test::withoutTrailingBlanks(screenText(10, 8, 69, 16)), picture(R"(
╔══════════════════ Select File Encoding ══════════════════╗
║ File Format:                                             ║
║ ( ) Code Page   ( ) UTF-8   (•) UTF-16   ( ) UTF-32      ║
║                                                          ║
║ Code Page: 850     [X]  Byte Order Mark  [X]  Big-Endian ║
║                                                          ║
║                    [ OK ]  [ Cancel ]                    ║
║                                                          ║
╚══════════════════════════════════════════════════════════╝)"));
}

struct ModeCase {
    EncodingMode mode;
    EncodingMode back;
};

TEST_F(FormatSelectTest, OkGivesBackTheModeItOpenedWith) {
    const ModeCase cases[] = {
        {EncodingUtf32LE, EncodingUtf32LE}, {EncodingUtf32BE, EncodingUtf32BE},
        {EncodingUtf16LE, EncodingUtf16LE}, {EncodingUtf16BE, EncodingUtf16BE},
        {EncodingUtf8, EncodingUtf8},       {EncodingCodePage, EncodingCodePage},
        {EncodingUndetermined, EncodingUtf8},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        FileFormat format;
        format.mode = c.mode;
        format.codePage = 1251;
        int result = 0;
        const FileFormat chosen = choose(format, {kbEnter}, &result);
        EXPECT_EQ(result, 13);
        EXPECT_EQ(chosen.mode, c.back);
        EXPECT_EQ(chosen.codePage, 1251);
    }
}

TEST_F(FormatSelectTest, HotKeysChooseFormatAndEndianness) {
    FileFormat format; // UTF-8
    // Alt-6 picks UTF-16 and Alt-E ticks Big-Endian; Alt-3 alone gives UTF-32 little-endian.
    EXPECT_EQ(choose(format, {kbAltDigit(6), kbAlt('e'), kbEnter}).mode, EncodingUtf16BE);
    EXPECT_EQ(choose(format, {kbAltDigit(3), kbEnter}).mode, EncodingUtf32LE);
    EXPECT_EQ(choose(format, {kbAlt('c'), kbEnter}).mode, EncodingCodePage);
    // Alt-P moves to the code page field, where the typed digits give 1252.
    const FileFormat typed = choose(format, {kbAlt('p'), '1', '2', '5', '2', kbEnter});
    EXPECT_EQ(typed.codePage, 1252);
}

TEST_F(FormatSelectTest, WideFormatsTickTheMarkAndComingBackRestoresIt) {
    FileFormat format; // UTF-8 without a mark
    EXPECT_TRUE(choose(format, {kbAltDigit(6), kbEnter}).byteOrderMark);
    EXPECT_TRUE(choose(format, {kbAltDigit(3), kbEnter}).byteOrderMark);
    // Leaving a wide format for UTF-8 restores the mark UTF-8 opened with, which was none.
    EXPECT_FALSE(choose(format, {kbAltDigit(6), kbAltDigit(8), kbEnter}).byteOrderMark);
    // Code Page is not a wide format: the tick UTF-16 gave stays.
    EXPECT_TRUE(choose(format, {kbAltDigit(6), kbAlt('c'), kbEnter}).byteOrderMark);

    format.mode = EncodingUtf16LE; // opened without a mark
    // Opened in UTF-16 without a mark, going to UTF-8 and back keeps it unticked; UTF-32, another
    // wide format, ticks it.
    EXPECT_FALSE(choose(format, {kbAltDigit(8), kbAltDigit(6), kbEnter}).byteOrderMark);
    EXPECT_TRUE(choose(format, {kbAltDigit(3), kbEnter}).byteOrderMark);
}

TEST_F(FormatSelectTest, CodePageZeroShowsTheSystemCodePage) {
    FileFormat format;
    format.mode = EncodingCodePage;
    // Code page 0 in code page mode comes back as the system code page.
    EXPECT_EQ(choose(format, {kbEnter}).codePage, TextFileReader::defaultCodePage());
    int result = 0;
    choose(format, {kbEsc}, &result);
    EXPECT_EQ(result, 27);
}

} // namespace
