/*
 * Drives the editor through its key handler and checks the resulting text, cursor, selection,
 * clipboard, undo history and bookmarks. Each test seeds the text with setText, places the cursor
 * with at, then sends keys or typed characters, so every expectation follows from the keys sent
 * since setText.
 */
#include "tests/editor/EditorFixture.h"

#include "dialogs/Clipboard.h"
#include "editor/EditorMotion.h"

namespace {

using VNEditor::TextPosition;

class EditingTest : public test::EditorFixture {};

// Once Ins turns on overstrike, "12" replaces "b" and "c" from column 3, and "3", typed past the
// line end, is appended rather than refused.
TEST_F(EditingTest, TypingInsertsAndOverstrikeReplaces) {
    setText("abc");
    at(0, 1);
    type("XY");
    EXPECT_EQ(text(), "aXYbc");
    key(kbIns);
    type("12");
    EXPECT_EQ(text(), "aXY12");
    type("3");
    EXPECT_EQ(text(), "aXY123");
    EXPECT_TRUE(editor.modified);
}

TEST_F(EditingTest, TypingReplacesTheSelection) {
    setText("hello world");
    keys({kbShiftRight, kbShiftRight, kbShiftRight, kbShiftRight, kbShiftRight});
    type("J");
    EXPECT_EQ(text(), "J world");
}

// The refused character leaves the modified flag false, so a refusal records no change at all.
TEST_F(EditingTest, FullLineTakesNoMoreCharacters) {
    setText(std::string(VNEditor::Editor::kMaxLineLength, 'a'));
    key(kbEnd);
    type("b");
    EXPECT_EQ(editor.text.lineLength(0), VNEditor::Editor::kMaxLineLength);
    EXPECT_FALSE(editor.modified);
}

TEST_F(EditingTest, EnterWithAutoIndentTakesIndentOfNearestLineWithText) {
    settings().AutoIndent = true;
    setText("    if (x)\n\t\n");
    at(1, 1);
    key(kbEnter);
    EXPECT_EQ(text(), "    if (x)\n\t\n    \n");
    EXPECT_EQ(cursor(), (TextPosition{2, 4}));
    at(0, 10);
    key(kbAltEnter);
    EXPECT_EQ(cursor(), (TextPosition{1, 4}));
}

TEST_F(EditingTest, ShiftEnterOpensIndentedLineAbove) {
    settings().AutoIndent = true;
    setText("  one\n  two");
    at(1, 4);
    key(kbEnter, modShift);
    EXPECT_EQ(text(), "  one\n  \n  two");
    EXPECT_EQ(cursor(), (TextPosition{1, 2}));
}

TEST_F(EditingTest, CtrlAndAltSpaceCopyFromTheLineAbove) {
    setText("a\tbcd\n12");
    at(1, 2);
    key(kbSpace, modCtrl); // column 2 of the line above is inside the tab
    EXPECT_EQ(text(), "a\tbcd\n12\t");
    at(1, 0);
    key(kbSpace, modAlt);
    EXPECT_EQ(text(), "a\tbcd\na\tbcd12\t");
    at(0, 0);
    key(kbSpace, modCtrl);
    EXPECT_EQ(text(), "a\tbcd\na\tbcd12\t");
}

TEST_F(EditingTest, DeletionsJoinLinesAtTheirEdges) {
    setText("ab\ncd");
    at(0, 2);
    key(kbDel);
    EXPECT_EQ(text(), "abcd");
    at(0, 2);
    key(kbEnter);
    key(kbBackspace);
    EXPECT_EQ(text(), "abcd");
    at(0, 0);
    key(kbBackspace);
    EXPECT_EQ(text(), "abcd");
}

// The first press takes "three" and keeps the gap; the second takes the gap together with "two",
// leaving "one ".
TEST_F(EditingTest, CtrlBackspaceDeletesTheWordBefore) {
    setText("one two  three");
    key(kbEnd);
    key(kbCtrlBackspace);
    EXPECT_EQ(text(), "one two  ");
    key(kbCtrlBackspace);
    EXPECT_EQ(text(), "one ");
}

// Ctrl+D keeps the cursor on the original line, so the two Ctrl+Y presses remove both copies of
// "two". Even deleting the only line leaves one empty line.
TEST_F(EditingTest, DeleteAndDuplicateLines) {
    setText("one\ntwo\nthree");
    at(1, 1);
    key(kbCtrl('d'));
    EXPECT_EQ(text(), "one\ntwo\ntwo\nthree");
    EXPECT_EQ(cursor(), (TextPosition{1, 1}));
    key(kbCtrl('y'));
    key(kbCtrl('y'));
    EXPECT_EQ(text(), "one\nthree");
    at(1, 2);
    key(kbCtrl('y'));
    EXPECT_EQ(text(), "one");
    key(kbCtrl('y'));
    EXPECT_EQ(text(), "");
    EXPECT_EQ(editor.text.lineCount(), 1);
}

TEST_F(EditingTest, EmptyFileKeepsOneLine) {
    setText("");
    key(kbCtrlPgDn);
    EXPECT_EQ(cursor(), (TextPosition{0, 0}));
    key(kbCtrl('y'));
    EXPECT_EQ(editor.text.lineCount(), 1);
    EXPECT_EQ(text(), "");
}

TEST_F(EditingTest, CtrlRightFollowsBriefWordRight) {
    struct Case {
        bool brief;
        int startColumn;
        TextPosition expected;
    };
    const Case cases[] = {
        {false, 1, {0, 6}},  // inside "first": to the start of "word_2"
        {true, 1, {0, 5}},   // just after "first"
        {false, 14, {1, 0}}, // at the end of the line: the next line
        {true, 14, {0, 14}}, // stays on the line
        {true, 5, {0, 12}},  // from the gap: over the next word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "brief " << c.brief << " from " << c.startColumn);
        settings().BriefWordRight = c.brief;
        setText("first word_2..\nnext");
        at(0, c.startColumn);
        key(kbCtrlRight);
        EXPECT_EQ(cursor(), c.expected);
    }
}

TEST_F(EditingTest, CtrlLeftSkipsGapThenWord) {
    setText("alpha  beta");
    key(kbEnd);
    key(kbCtrlLeft);
    EXPECT_EQ(cursor(), (TextPosition{0, 7}));
    key(kbCtrlLeft);
    EXPECT_EQ(cursor(), (TextPosition{0, 0}));
}

TEST_F(EditingTest, VerticalMovesKeepTheDesiredColumnOverTabs) {
    settings().TabWidth = 4;
    setText("abcdefgh\n\tx\nabcdefgh");
    at(0, 6);
    key(kbDown);
    EXPECT_EQ(cursor(), (TextPosition{1, 2}));
    key(kbDown);
    EXPECT_EQ(cursor(), (TextPosition{2, 6}));
}

// The anchor stays at column 3, so three Shift+Left from column 5 put the cursor at 2, before the
// anchor, and the selection shrinks to "c".
TEST_F(EditingTest, ShiftSelectionOrdersItsEnds) {
    setText("abcdef");
    at(0, 3);
    keys({kbShiftRight, kbShiftRight});
    EXPECT_EQ(editor.selectedText().toUtf8(), Estring("de"));
    keys({kbShiftLeft, kbShiftLeft, kbShiftLeft});
    EXPECT_EQ(editor.selectedText().toUtf8(), Estring("c"));
    EXPECT_FALSE(editor.selection.cursorAtEnd());
    key(kbRight);
    EXPECT_FALSE(editor.selection.active);
}

TEST_F(EditingTest, MarkModeExtendsWithPlainMovesUntilTyping) {
    setText("abc\ndef");
    key(kbAlt('s'));
    keys({kbDown, kbRight});
    EXPECT_EQ(editor.selectedText().toUtf8(), Estring("abc\nd"));
    type("X");
    EXPECT_EQ(text(), "Xef");
    EXPECT_FALSE(editor.markMode);
}

TEST_F(EditingTest, KeypadCtrlKeysActAsGreyKeys) {
    settings().BriefWordRight = false;
    setText("one two\nthree");
    key(kbCtrlKeypadDigit(6));
    EXPECT_EQ(cursor(), (TextPosition{0, 4}));
    key(kbCtrlShiftKeypadDigit(3));
    EXPECT_EQ(editor.selectedText().toUtf8(), Estring("two\nthree"));
}

TEST_F(EditingTest, CopyCutPasteAndAppend) {
    Clipboard::program().clear();
    setText("one two");
    key(kbCtrl('w'));
    EXPECT_EQ(Clipboard::program().text().toUtf8(), Estring("one"));
    keys({kbRight, kbShiftEnd, kbShiftF5});
    EXPECT_EQ(Clipboard::program().text().toUtf8(), Estring("onetwo"));
    key(kbCtrl('x'));
    EXPECT_EQ(text(), "one ");
    EXPECT_EQ(Clipboard::program().text().toUtf8(), Estring("two"));
    Clipboard::program().copy(L"A\nB\nC");
    at(0, 1);
    key(kbCtrl('v'));
    EXPECT_EQ(text(), "oA\nB\nCne ");
    EXPECT_EQ(cursor(), (TextPosition{2, 1}));
}

// The paste goes in at (0, 0) of a line two short of the limit: "xyz" would pass it by one and is
// refused whole, while "xy\nz" fills the line exactly and moves "z" to a new line.
TEST_F(EditingTest, PasteThatWouldOverfillALineIsRefused) {
    setText(std::string(VNEditor::Editor::kMaxLineLength - 2, 'a'));
    Clipboard::program().copy(L"xyz");
    key(kbCtrl('v'));
    EXPECT_FALSE(editor.modified);
    Clipboard::program().copy(L"xy\nz");
    key(kbCtrl('v'));
    EXPECT_TRUE(editor.modified);
}

TEST_F(EditingTest, UndoRedoSequence) {
    setText("abc");
    key(kbEnd);
    type("de");
    key(kbEnter);
    type("f");
    key(kbHome);
    key(kbDel);
    EXPECT_EQ(text(), "abcde\n");
    key(kbAltBackspace);
    EXPECT_EQ(text(), "abcde\nf");
    // Home moved the cursor away from the typing: the first press goes back.
    key(kbAltBackspace);
    EXPECT_EQ(cursor(), (TextPosition{1, 1}));
    key(kbAltBackspace);
    EXPECT_EQ(text(), "abcde\n");
    key(kbAltBackspace);
    EXPECT_EQ(text(), "abcde");
    key(kbAltBackspace); // typed characters are one change
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(cursor(), (TextPosition{0, 3}));
    key(kbAltShiftBackspace);
    key(kbAltShiftBackspace);
    EXPECT_EQ(text(), "abcde\n");
    type("z"); // a new change ends the redo history
    key(kbAltShiftBackspace);
    EXPECT_EQ(text(), "abcde\nz");
}

TEST_F(EditingTest, UndoAfterMovingAwayFirstReturnsToTheChange) {
    setText("abc\ndef");
    at(1, 3);
    type("X");
    key(kbCtrlPgUp);
    key(kbAltBackspace);
    EXPECT_EQ(text(), "abc\ndefX");
    EXPECT_EQ(cursor(), (TextPosition{1, 4}));
    key(kbAltBackspace);
    EXPECT_EQ(text(), "abc\ndef");
}

// Each Enter is one change, and only the newest 1000 are kept, so the undos remove 1000 of the
// 1006 lines and leave 6; the last ten presses find nothing to undo.
TEST_F(EditingTest, UndoStackKeepsTheNewestThousand) {
    setText("");
    for (int i = 0; i < 1005; ++i) {
        key(kbEnter);
    }
    EXPECT_EQ(editor.undo.count(), 1000);
    for (int i = 0; i < 1010; ++i)
        key(kbAltBackspace);
    EXPECT_EQ(editor.text.lineCount(), 6);
}

// Mark 3 starts at (1, 4): the two typed characters move it to (1, 6), and the new top line moves
// both marks down one line.
TEST_F(EditingTest, BookmarksFollowChanges) {
    setText("one\ntwo three\nfour");
    at(1, 4);
    key(kbCtrlShiftDigit(3));
    at(2, 0);
    key(kbCtrlShiftDigit(4));
    at(1, 0);
    type("XX"); // same line, before the mark: it moves right
    at(0, 0);
    key(kbEnter); // a line above: both move down
    key(kbCtrlDigit(3));
    EXPECT_EQ(cursor(), (TextPosition{2, 6}));
    key(kbCtrlDigit(4));
    EXPECT_EQ(cursor(), (TextPosition{3, 0}));
    key(kbCtrlDigit(5)); // unset: stays
    EXPECT_EQ(cursor(), (TextPosition{3, 0}));
}

TEST_F(EditingTest, IndentAndUnindentSelectedLinesAsOneChange) {
    settings().IndentWidth = 2;
    setText("a\nb\nc");
    keys({kbShiftDown, kbShiftDown});
    key(kbAltRight);
    EXPECT_EQ(text(), "  a\n  b\nc"); // the line the selection ends at column 0 stays
    EXPECT_TRUE(editor.selection.active);
    key(kbAltLeft);
    EXPECT_EQ(text(), "a\nb\nc");
    key(kbAltBackspace);
    EXPECT_EQ(text(), "  a\n  b\nc");
}

TEST_F(EditingTest, BracketMatching) {
    setText("f(a[1], (b)) (");
    at(0, 1);
    key(kbAlt('m'));
    EXPECT_EQ(cursor(), (TextPosition{0, 11}));
    key(kbAltLeftBracket);
    EXPECT_EQ(cursor(), (TextPosition{0, 1}));
    at(0, 13); // "(" without a partner
    key(kbAlt('m'));
    EXPECT_EQ(cursor(), (TextPosition{0, 13}));
}

TEST_F(EditingTest, BracketMatchingAcrossLines) {
    setText("{\n  x { }\n}");
    at(2, 0);
    key(kbAlt('m'));
    EXPECT_EQ(cursor(), (TextPosition{0, 0}));
}

// After Ctrl+Q the next key code is inserted as a character instead of running its command, so no
// line is deleted.
TEST_F(EditingTest, LiteralPrefixInsertsAnyKey) {
    setText("");
    key(kbCtrl('q'));
    EXPECT_TRUE(editor.literalNext);
    key(kbCtrl('y'));
    EXPECT_EQ(text(), "\x19");
}

TEST_F(EditingTest, SelectAllAndCut) {
    setText("a\nbc");
    key(kbCtrl('a'));
    key(kbF4);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(Clipboard::program().text().toUtf8(), Estring("a\nbc"));
}

} // namespace
