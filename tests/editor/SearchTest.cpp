/*
 * Tests the text search directly and through the editor's find, find-selection and replace
 * commands, with the shared search and replace settings reset for each test. Replace prompts and
 * message boxes are answered by keys queued with pushKey, and replace returns how many
 * replacements it made.
 */
#include "tests/editor/EditorFixture.h"

#include "editor/EditorSearch.h"
#include "editor/TextSearch.h"

#include <clocale>

namespace {

using VNEditor::EditorSearch;
using VNEditor::TextPosition;
using VNEditor::TextSearch;

class SearchTest : public test::EditorFixture {
protected:
    SearchSettings& search() { return SearchSettings::shared(); }
    std::string selected() { return editor.selectedText().toUtf8().c_str(); }
};

TEST_F(SearchTest, FindCasesAtTheEdges) {
    struct Case {
        const char* text;
        const char* pattern;
        TextPosition from;
        bool caseSensitive, reverse, wholeWord;
        bool found;
        TextPosition at;
    };
    const Case cases[] = {
        {"a_b", "a", {0, 0}, false, false, true, false, {}}, // "_" is a word character
        {"a_b a", "a", {0, 0}, false, false, true, true, {0, 4}},
        {"xab\ncd", "ab", {1, 0}, false, true, false, true, {0, 1}}, // reverse onto the line above
        {"abc", "ABC", {0, 0}, true, false, false, false, {}},
        {"abc", "ABC", {0, 0}, false, false, false, true, {0, 0}},
        {"abc\nabc", "abc", {0, 1}, false, false, false, true, {1, 0}},
        {"ab\ncd", "b\nc", {0, 0}, false, false, false, false, {}}, // never across a line end
        {"abcabc", "abc", {0, 5}, false, true, false, true, {0, 3}},
        {"\u00c9t\u00e9", "\u00e9T\u00c9", {0, 0}, false, false, false, true, {0, 0}},
    };
    // Letter case beyond ASCII comes from the locale, as in the program.
    const std::string oldLocale = setlocale(LC_CTYPE, nullptr);
    setlocale(LC_CTYPE, "C.UTF-8");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.pattern);
        setText(c.text);
        TextSearch::Options options;
        options.caseSensitive = c.caseSensitive;
        options.reverse = c.reverse;
        options.wholeWord = c.wholeWord;
        TextPosition found;
        const bool hit =
            TextSearch::find(editor.text, Westring::fromUtf8(c.pattern), c.from, options, found);
        EXPECT_EQ(hit, c.found);
        // A wrong hit result is already reported, so the position is compared only when both agree
        // on a hit.
        if (hit && c.found) {
            EXPECT_EQ(found, c.at);
        }
    }
    setlocale(LC_CTYPE, oldLocale.c_str());
}

TEST_F(SearchTest, DialogSearchSelectsTheMatchAndRepeats) {
    setText("one two\ntwo");
    pushText("two");
    pushKey(kbEnter);
    // F7 opens the dialog that the queued "two" and Enter fill; the match is selected with the
    // cursor at its start.
    key(kbF7);
    EXPECT_EQ(cursor(), (TextPosition{0, 4}));
    EXPECT_EQ(selected(), "two");
    key(kbShiftF7);
    EXPECT_EQ(cursor(), (TextPosition{1, 0}));
    key(kbAltF7); // the other way, for this search only
    EXPECT_EQ(cursor(), (TextPosition{0, 4}));
    EXPECT_FALSE(search().reverse);
}

TEST_F(SearchTest, NotFoundSaysSo) {
    setText("abc");
    search().text = L"zzz";
    std::string shown;
    // The message is caught from the screen at the first clock refresh, and the cursor does not
    // move.
    console().setClockRefresh([&] {
        if (shown.empty()) shown = screenText();
    });
    pushKey(kbEnter);
    key(kbShiftF7);
    EXPECT_NE(shown.find("String not found"), std::string::npos);
    EXPECT_EQ(cursor(), (TextPosition{0, 0}));
}

TEST_F(SearchTest, ReplaceAllDoesNotSearchTheInsertedText) {
    setText("a a\na");
    search().text = L"a";
    EditorSearch::replaceSetting() = L"aa";
    pushKey('a');     // All
    pushKey(kbEnter); // the count
    // Each search resumes after the inserted "aa", so three matches give three replacements; one
    // undo reverts only the last, so each replacement is its own change.
    EXPECT_EQ(EditorSearch::replace(editor), 3);
    EXPECT_EQ(text(), "aa aa\naa");
    key(kbAltBackspace);
    EXPECT_EQ(text(), "aa aa\na");
}

TEST_F(SearchTest, ReplaceSkipAndCancel) {
    setText("x1 x2 x3");
    search().text = L"x";
    EditorSearch::replaceSetting() = L"y";
    // "s" skips the first match, "r" replaces the second, and the third key stops before "x3".
    pushKeys({'s', 'r', 27});
    EXPECT_EQ(EditorSearch::replace(editor), 1);
    EXPECT_EQ(text(), "x1 y2 x3");
}

TEST_F(SearchTest, ReverseReplaceMovesBeforeEachMatch) {
    setText("ab ab ab");
    key(kbEnd);
    search().text = L"ab";
    EditorSearch::replaceSetting() = L"abab";
    search().reverse = true;
    pushKeys({'a', kbEnter});
    // Going backwards from the line end, each search resumes before the replaced match, so the
    // inserted "abab" is never searched again.
    EXPECT_EQ(EditorSearch::replace(editor), 3);
    EXPECT_EQ(text(), "abab abab abab");
}

TEST_F(SearchTest, FindSelectionSearchesTheWordAsWholeWord) {
    setText("foo food foo");
    key(kbRight);
    search().wholeWord = false;
    search().reverse = true;
    // Alt+. searches forward for the word at the cursor as a whole word, passing "food" to reach
    // column 9, yet leaves the stored wholeWord and reverse settings as they were; Alt+, searches
    // back to column 0.
    key(kbAltPeriod);
    EXPECT_EQ(cursor(), (TextPosition{0, 9}));
    EXPECT_EQ(selected(), "foo");
    EXPECT_FALSE(search().wholeWord);
    EXPECT_TRUE(search().reverse);
    key(kbAltComma);
    EXPECT_EQ(cursor(), (TextPosition{0, 0}));
}

} // namespace
