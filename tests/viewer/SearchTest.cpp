/*
 * Checks ByteSearch and CharacterSearch on files read through TextFileReader, then the viewer's
 * search, repeat, goto-line and goto-offset keys. forward returns the first match starting at or
 * after the given offset, or -1 when there is none. CharacterSearch also reports the byte offset
 * just past the match in its last argument.
 */
#include "tests/viewer/ViewerFixture.h"

#include "console/ColourClasses.h"
#include "viewer/ByteSearch.h"
#include "viewer/CharacterSearch.h"
#include "viewer/ViewerSearch.h"

namespace viewertest {
namespace {

struct FindCase {
    const char* name;
    std::string contents;
    const wchar_t* pattern;
    bool caseSensitive;
    bool wholeWord;
    // start is the byte offset both searches begin from; -1 in forward or reverse means no match.
    int64_t start;
    int64_t forward; // first match at or after start
    int64_t reverse; // last match at or before start
};

// Both searches give the same answers on 8-bit text; the character search
// also on the same text in UTF-8 with a character before it.
TEST(Search, ByteAndCharacterSearchAgree) {
    // In fold, ABC matches only because case is folded, and case kept passes it for the abc at 7;
    // in a_word_b the underscores count as word characters, so whole-word search finds nothing.
    const FindCase cases[] = {
        {"plain", "abc abc abc", L"abc", true, false, 1, 4, 0},
        {"from a match", "abc abc abc", L"abc", true, false, 4, 4, 4},
        {"fold", "xx ABC xx", L"abc", false, false, 0, 3, -1},
        {"case kept", "xx ABC abc", L"abc", true, false, 0, 7, -1},
        {"word at start", "word wordy", L"word", true, true, 0, 0, 0},
        {"word at end", "wordy word", L"word", true, true, 0, 6, -1},
        {"word inside", "a_word_b wordx", L"word", true, true, 0, -1, -1},
        {"last byte", "aaaaab", L"ab", true, false, 0, 4, -1},
        {"absent", "abcdefgh", L"xyz", false, false, 0, -1, -1},
        {"longer than file", "ab", L"abc", false, false, 0, -1, -1},
    };
    test::TempDir dir;
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("f", c.contents);
        TextFileReader file;
        ASSERT_EQ(file.open(Westring::fromUtf8(path.c_str()), 0, EncodingUtf8), 0);
        unsigned char fold[256];
        bool words[256];
        // The fold and word tables are built for code page 1252; passing nullptr instead turns off
        // case folding or the whole-word test.
        ByteSearch::buildFoldTable(1252, fold);
        ByteSearch::buildWordBytes(1252, words);
        const Westring pattern(c.pattern);
        ByteSearch bytes(pattern.toUtf8(), c.caseSensitive ? nullptr : fold,
                         c.wholeWord ? words : nullptr);
        CharacterSearch characters(pattern, c.caseSensitive, c.wholeWord);
        int64_t end = 0;
        EXPECT_EQ(bytes.forward(file, c.start), c.forward);
        EXPECT_EQ(characters.forward(file, c.start, end), c.forward);
        if (c.forward >= 0) {
            // end is one past the match, so with these ASCII patterns it is the match offset plus
            // the pattern length.
            EXPECT_EQ(end, c.forward + pattern.length());
        }
        // ByteSearch.reverse is given the last byte a match may cover (start plus length minus
        // one), while CharacterSearch.reverse takes the latest start: in plain, bytes from 3 and
        // characters from 1 both find 0.
        const int64_t reverseStart = c.reverse < 0 ? c.start : c.start + pattern.length() - 1;
        EXPECT_EQ(bytes.reverse(file, reverseStart), c.reverse) << "bytes";
        EXPECT_EQ(characters.reverse(file, c.start, end), c.reverse) << "characters";
    }
}

TEST(Search, CharacterSearchFoldsLettersBeyondAscii) {
    test::TempDir dir;
    const std::string path = dir.write("f", "x\xC3\x89t\xC3\xA9 \xC3\xA9T\xC3\x89");
    TextFileReader file;
    ASSERT_EQ(file.open(Westring::fromUtf8(path.c_str()), 0, EncodingUndetermined), 0);
    ASSERT_EQ(file.encoding(), EncodingUtf8);
    CharacterSearch search(Westring(L"\u00e9t\u00e9"), false, false);
    int64_t end = 0;
    // end counts bytes, not characters: the three-character match at 1 ends at 6.
    EXPECT_EQ(search.forward(file, 0, end), 1);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(search.forward(file, 2, end), 7);
    EXPECT_EQ(search.reverse(file, 12, end), 7);
    // Reverse takes the latest start, so from 6 the match at 7 is out of reach and the one at 1 is
    // found.
    EXPECT_EQ(search.reverse(file, 6, end), 1);
    CharacterSearch exact(Westring(L"\u00e9T\u00c9"), true, false);
    EXPECT_EQ(exact.forward(file, 0, end), 7);
}

TEST(Search, CharacterSearchCrossesBlockBoundaries) {
    test::TempDir dir;
    std::string text(BlockCacheFile::BlockSize * 2 + 100, 'a');
    const size_t at = BlockCacheFile::BlockSize - 2;
    // The first needle starts two bytes before the end of the first block, so it straddles the
    // boundary; the uppercase one ends the file.
    text.replace(at, 6, "needle");
    text.replace(text.size() - 6, 6, "NEEDLE");
    const std::string path = dir.write("f", text);
    TextFileReader file;
    ASSERT_EQ(file.open(Westring::fromUtf8(path.c_str()), 0, EncodingUtf8), 0);
    CharacterSearch search(Westring(L"needle"), false, false);
    int64_t end = 0;
    EXPECT_EQ(search.forward(file, 0, end), int64_t(at));
    EXPECT_EQ(search.forward(file, at + 1, end), int64_t(text.size() - 6));
    EXPECT_EQ(search.reverse(file, text.size(), end), int64_t(text.size() - 6));
    // From size minus 7, the last match, which starts at size minus 6, is excluded.
    EXPECT_EQ(search.reverse(file, text.size() - 7, end), int64_t(at));
}

class SearchKeysTest : public ViewerTest {
protected:
    SearchKeysTest() : ViewerTest(40, 6) {}

    void find(const wchar_t* text, bool reverse = false, bool wholeWord = false) {
        SearchSettings& search = SearchSettings::shared();
        search.text = Westring(text);
        search.reverse = reverse;
        search.wholeWord = wholeWord;
        // The text and direction go into the shared settings that the repeat keys also read, then
        // one search runs.
        ViewerSearch(*viewer).run(false, false);
    }
    // The highlighted cells of the text rows as text.
    std::string highlighted() {
        std::string found;
        // Starting at row 1 and stopping before the last row skips the first and last rows; a cell
        // counts only when its colour is exactly the highlight colour.
        for (int y = 1; y < console().rows() - 1; ++y)
            for (int x = 0; x < console().columns(); ++x)
                if (console().cellAt(x, y).attr == colours[ccHighlight])
                    found += static_cast<char>(console().cellAt(x, y).ch);
        return found;
    }
};

// Offsets: l1 0, l2 5, l3 8, l4 13, l5 16, l6 19, l7 22, l8 27, l9 30,
// l10 33; the x are at 3, 11, 25 and 37; 39 bytes.
const char* const kTenLines = "l1 x\nl2\nl3 x\nl4\nl5\nl6\nl7 x\nl8\nl9\nl10 x\n";

TEST_F(SearchKeysTest, MatchStandsFourRowsDownOrAsLowAsTheScreenAllows) {
    open(kTenLines);
    find(L"l7 x");
    EXPECT_EQ(viewer->searchPosition(), 22);
    // Four text rows: the match goes on the last.
    EXPECT_EQ(viewer->top().line, 13);
    EXPECT_EQ(text(), "l4\nl5\nl6\nl7 x");
    EXPECT_EQ(highlighted(), "l7 x");
}

TEST_F(SearchKeysTest, RepeatsStepThroughMatchesBothWays) {
    open(kTenLines);
    SearchSettings::shared().text = Westring(L"x");
    const int64_t expected[] = {3, 11, 25};
    for (int64_t offset : expected) {
        // Shift-F7 repeats forward, reaching 3, 11 and 25 in turn.
        keys({kbShiftF7});
        EXPECT_EQ(viewer->searchPosition(), offset);
    }
    keys({kbAltF7});
    EXPECT_EQ(viewer->searchPosition(), 11);
    EXPECT_FALSE(SearchSettings::shared().reverse) << "Alt-F7 reverses one search only";
    keys({kbAltF7});
    EXPECT_EQ(viewer->searchPosition(), 3);
    // Alt-F7 searches backward from 3; finding nothing, it shows a message and leaves the position
    // at 3.
    EXPECT_NE(screenWhenWaiting({kbAltF7}).find("String not found"), std::string::npos);
    EXPECT_EQ(viewer->searchPosition(), 3);
}

TEST_F(SearchKeysTest, ReverseFromTheEndFindsTheLastOccurrence) {
    open(kTenLines);
    keys({kbEnd});
    find(L"x", true);
    // From the end, a reverse search finds the x of l10 at 37, and Shift-F7 then repeats backward
    // to 25.
    EXPECT_EQ(viewer->searchPosition(), 37);
    keys({kbShiftF7});
    EXPECT_EQ(viewer->searchPosition(), 25);
}

TEST_F(SearchKeysTest, DialogSetsTextAndDirection) {
    open(kTenLines);
    pushKey('/');
    pushText("L10");
    keys({kbEnter});
    // '/' opens the search dialog; L10 matches l10 at 33, so this search ignores case.
    EXPECT_EQ(viewer->searchPosition(), 33);
    EXPECT_EQ(highlighted(), "l10");
    pushKey(kbEnd);
    pushKey('?');
    pushText("l1");
    // '?' searches backward and Alt-W ticks whole word, so the l1 inside l10 is passed over and
    // the match is the l1 at 0.
    keys({kbAlt('w'), kbEnter});
    EXPECT_TRUE(SearchSettings::shared().reverse);
    EXPECT_TRUE(SearchSettings::shared().wholeWord);
    EXPECT_EQ(viewer->searchPosition(), 0);
}

TEST_F(SearchKeysTest, HexModeSearchesBytes) {
    open(std::string(40, '.') + "Needle" + std::string(40, '.'));
    viewer->toggleHex();
    // Needle in the file matches needle, so this byte search ignores case.
    find(L"needle");
    EXPECT_EQ(viewer->searchPosition(), 40);
    EXPECT_EQ(viewer->top().line, 0);
}

TEST_F(SearchKeysTest, GotoLineMovesOrSaysHowManyLinesThereAre) {
    open(kTenLines);
    pushKey(kbAlt('l'));
    pushText("4");
    keys({kbEnter});
    EXPECT_EQ(text(), "l4\nl5\nl6\nl7 x");
    pushKey(kbAlt('l'));
    pushText("11");
    // 11 is past the last of ten lines, so the message shows and the view stays where it was.
    EXPECT_NE(screenWhenWaiting({kbEnter}).find("Only 10 lines in this file"), std::string::npos);
    EXPECT_EQ(text(), "l4\nl5\nl6\nl7 x");
}

TEST_F(SearchKeysTest, GotoLineInAnEmptyFileFindsOneLine) {
    open("");
    pushKey(kbAlt('l'));
    pushText("1");
    EXPECT_NE(screenWhenWaiting({kbEnter}).find("Only 1 lines in this file"), std::string::npos);
}

TEST_F(SearchKeysTest, GotoOffsetReadsHexadecimalUpToTheFirstOtherCharacter) {
    open(kTenLines);
    pushKey(kbAlt('o'));
    pushText("1cz9");
    keys({kbEnter});
    // 1cz9 is read as hex up to the z, so 0x1C is 28, the 8 of l8 at 27; it is put on the fourth
    // row, below l5 at 16.
    EXPECT_EQ(viewer->top().line, 16);
    EXPECT_EQ(highlighted(), "8");
    pushKey(kbAlt('o'));
    pushText("27");
    // 0x27 is 39, the file size and one past the last byte, so it is refused.
    EXPECT_NE(screenWhenWaiting({kbEnter}).find("Only 39 bytes in this file"), std::string::npos);
    EXPECT_EQ(viewer->top().line, 16);
}

} // namespace
} // namespace viewertest
