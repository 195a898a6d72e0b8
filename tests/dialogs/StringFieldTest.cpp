/*
 * Tests the single-line StringField editor inside a headless Dialog. Keys are queued, the dialog
 * runs until F10, and the test reads back the bound Westring and the cursor position. Clipboard
 * tests go through Clipboard::program(), which TearDown clears so copies do not carry into other
 * tests. History tests install a FakeHistory as the current FieldHistory for their duration and
 * remove it in TearDown. Screen text, colours and the cursor are checked where drawing matters.
 */
#include <map>
#include <string>
#include <vector>

#include "console/KeyCodes.h"
#include "dialogs/Clipboard.h"
#include "dialogs/Dialog.h"
#include "dialogs/FieldHistory.h"
#include "dialogs/StringField.h"
#include "tests/support/screen/ScreenTest.h"

namespace {

using test::picture;

std::string narrow(const Westring& text) {
    return text.toUtf8().c_str();
}

class StringFieldTest : public test::ScreenTest {
protected:
    // The program clipboard outlives each test, so it is emptied here to keep tests independent.
    void TearDown() override { Clipboard::program().clear(); }

    // Runs a dialog with one field over `text` and the given keys, ended by
    // F10; returns the field's text.
    std::string edit(const std::vector<uint32_t>& keys, int maxLength = -1, int width = 20) {
        // The field is placed at (1, 0) with no history. A maxLength of -1 sets no limit on
        // length, as the default and the unlimited cases use it.
        Dialog d(0, 0, 39, 4, 0x70);
        d.addStringField(1, 0, 1, &text, width, maxLength, FieldHistory::kNone);
        d.addExitKey(kbF10);
        for (uint32_t key : keys)
            pushKey(key);
        pushKey(kbF10);
        d.run();
        // Element 0 is the only field. The cursor is read after the run because the returned text
        // alone does not show it.
        auto* field = static_cast<StringField*>(d.element(0));
        cursor = field->cursor();
        return narrow(text);
    }

    // Shared between calls to edit: each edit starts from the previous result unless the test
    // assigns a new text.
    Westring text;
    int cursor = 0;
};

TEST_F(StringFieldTest, FirstKeyReplacesThenSelectionIsDeleted) {
    text = L"abc";
    // The first key typed replaces the whole text.
    EXPECT_EQ(edit({'x'}), "x");
    // The text is now "x" from the line above. Home, then Shift+Right selects the x, and Del
    // removes it.
    EXPECT_EQ(edit({kbHome, kbShiftRight, kbDel}), "");
}

struct EditCase {
    const char* initial;
    std::vector<uint32_t> keys;
    const char* expected;
    int cursor;
};

TEST_F(StringFieldTest, KeyTable) {
    // Each case starts with a move key, so the first-key replace rule does not clear the text.
    // Ctrl+Right from 0 in "hello world" lands on 6, the start of "world". Ctrl+Backspace at the
    // end removes "world" and leaves "hello ". Ctrl+Q makes the next control key literal: a second
    // Ctrl+Q inserts \x11, and the following Ctrl+A is not inserted, so the cursor stops at 4.
    const EditCase cases[] = {
        {"hello world", {kbHome, kbCtrlRight}, "hello world", 6},
        {"hello world", {kbEnd, kbCtrlLeft}, "hello world", 6},
        {"hello world", {kbEnd, kbCtrlLeft, kbCtrlLeft}, "hello world", 0},
        {"hello world", {kbEnd, kbCtrlBackspace}, "hello ", 6},
        {"hello world", {kbHome, kbCtrlDel}, "world", 0},
        {"abc", {kbEnd, kbBackspace}, "ab", 2},
        {"abc", {kbHome, kbDel}, "bc", 0},
        {"abc", {kbHome, kbBackspace}, "abc", 0},
        {"abc", {kbEnd, kbLeft, kbLeft, 'x'}, "axbc", 2},
        {"abc", {kbEnd, kbShiftLeft, kbShiftLeft, kbBackspace}, "a", 1},
        {"abcdef", {kbHome, kbRight, kbShiftEnd, 'x'}, "ax", 2},
        {"abc", {kbHome, kbShiftRight, kbRight, kbDel}, "ab", 2}, // a plain move clears
        {"abcdef", {kbEnd, kbShiftLeft, kbShiftLeft, kbShiftRight, kbDel}, "abcde", 5},
        {"one two", {kbHome, kbCtrlShiftRight, kbDel}, "two", 0},
        {"abc", {kbEnd, kbCtrl('q'), kbCtrl('a')}, "abc\x01", 4},
        {"abc", {kbEnd, kbCtrl('a')}, "abc", 3}, // control codes need Ctrl+Q
        {"abc", {kbEnd, kbCtrl('q'), kbCtrl('c')}, "abc\x03", 4},
        {"abc", {kbEnd, kbCtrl('q'), kbCtrl('q'), kbCtrl('a')}, "abc\x11", 4}, // only one literal
        {"abc", {kbEnd, 'd', 'e'}, "abcde", 5},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.initial + ::testing::PrintToString(c.keys));
        text = Westring::fromUtf8(c.initial);
        EXPECT_EQ(edit(c.keys), c.expected);
        EXPECT_EQ(cursor, c.cursor);
    }
}

TEST_F(StringFieldTest, TypingStopsAtTheMaximumLength) {
    text = L"abc";
    // With maxLength 4, "abc" takes only 'd'; 'e' and 'f' are dropped.
    EXPECT_EQ(edit({kbEnd, 'd', 'e', 'f'}, 4), "abcd");
}

TEST_F(StringFieldTest, CopyCutAndPasteUseTheProgramsClipboard) {
    text = L"hello world";
    // Ctrl+Shift+Right from 0 selects "hello " including the space, which is then pasted at the
    // end.
    EXPECT_EQ(edit({kbHome, kbCtrlShiftRight, kbCtrl('c'), kbEnd, kbCtrl('v')}),
              "hello worldhello ");
    EXPECT_EQ(narrow(Clipboard::program().text()), "hello ");

    text = L"hello";
    // Two Shift+Right select "he", Ctrl+X cuts it to leave "llo", and Shift+Ins pastes it at the
    // end.
    EXPECT_EQ(edit({kbHome, kbShiftRight, kbShiftRight, kbCtrl('x'), kbEnd, kbShiftIns}), "llohe");
    text = L"hello";
    EXPECT_EQ(edit({kbEnd, kbShiftLeft, kbShiftDel}), "hell");
    EXPECT_EQ(narrow(Clipboard::program().text()), "o");
    text = L"hello";
    EXPECT_EQ(edit({kbHome, kbShiftRight, kbCtrlIns, kbDel}), "ello"); // copy keeps the selection
    EXPECT_EQ(narrow(Clipboard::program().text()), "h");
}

TEST_F(StringFieldTest, PasteAsFirstKeyReplacesAndOverflowIsIgnored) {
    // Only the clipboard's first line, "xyz", is pasted.
    Clipboard::program().copy(L"xyz\nsecond line");
    text = L"abc";
    EXPECT_EQ(edit({kbCtrl('v')}), "xyz");
    text = L"abc";
    // 3 + 3 = 6 characters would exceed the limit of 5, so the whole paste is ignored rather than
    // partly inserted.
    EXPECT_EQ(edit({kbEnd, kbCtrl('v')}, 5), "abc");
    text = L"abc";
    // Replacing the selected "bc" gives 1 + 3 = 4 characters, within 5, so the paste succeeds.
    EXPECT_EQ(edit({kbEnd, kbShiftLeft, kbShiftLeft, kbCtrl('v')}, 5), "axyz");
}

TEST_F(StringFieldTest, ClipboardOffersCopiesToTheDesktopWhenAsked) {
    Clipboard::program().setUseDesktop(true);
    window().setClipboard(L"from desktop");
    text = L"abc";
    EXPECT_EQ(edit({kbEnd, kbCtrl('v')}), "abcfrom desktop");
    text = L"abc";
    edit({kbHome, kbShiftRight, kbCtrl('c')});
    EXPECT_EQ(narrow(window().clipboard()), "a");
    // Reset here because the flag lives in the shared program clipboard.
    Clipboard::program().setUseDesktop(false);
}

TEST_F(StringFieldTest, DrawScrollsToTheCursorAndShowsTheSelection) {
    text = L"abcdefgh";
    Dialog d(0, 0, 39, 4, 0x70);
    d.addStringField(1, 0, 1, &text, 5, -1, FieldHistory::kNone);
    d.addExitKey(kbF10);
    // The cursor starts at the end of the text. Shift+Left as the first key selects the h and does
    // not replace the text.
    pushKeys({kbShiftLeft, kbF10});
    d.run();
    // Width 5 scrolls the field to show the text around the cursor: "efgh" plus the blank after
    // it.
    EXPECT_EQ(screenText(2, 1, 7, 1), "efgh  ");
    // The fourth cell, the selected h, is drawn in a different attribute.
    EXPECT_EQ(screenAttrs(2, 1, 6, 1), "30 30 30 03 30");
    EXPECT_EQ(console().cursorColumn(), 2 + 3);
    EXPECT_EQ(console().cursorSize(), 15);
}

TEST_F(StringFieldTest, FullFieldKeepsTheCursorInside) {
    text = L"";
    // Ten characters fill the width-10 field, so the cursor index is 10.
    EXPECT_EQ(edit({'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}, -1, 10), "0123456789");
    EXPECT_EQ(cursor, 10);
    // Although the cursor index is 10, the screen cursor stays on the field's last cell, 2 + 9,
    // rather than past it.
    EXPECT_EQ(console().cursorColumn(), 2 + 9); // the field's last cell
}

TEST_F(StringFieldTest, PointerPlacesTheCursorAndDragSelects) {
    text = L"abcdefgh";
    Dialog d(0, 0, 39, 4, 0x70);
    d.addStringField(1, 0, 1, &text, 10, -1, FieldHistory::kNone);
    d.addExitKey(kbF10);
    // The field starts at screen column 2, so column 4 is index 2. Releasing at column 7 puts the
    // cursor before the f, so c, d and e are selected.
    screen().pushPress(4, 1); // on the c
    screen().pushDrag(6, 1);
    screen().pushRelease(7, 1);
    pushKeys({kbDel, kbF10});
    d.run();
    EXPECT_EQ(narrow(text), "abfgh"); // c, d and e were selected
}

// Histories as the shell keeps them: lists of values, oldest first.
class FakeHistory : public FieldHistory {
public:
    // Unknown lists count as 0 without being created, which at() or operator[] would not allow.
    size_t count(int list) const override { return lists.count(list) ? lists.at(list).size() : 0; }
    Westring value(int list, size_t i) const override { return lists.at(list)[i]; }
    void add(int list, const Westring& value) override { lists[list].push_back(value); }
    // Keyed by the history number a field is given; each vector holds values oldest first.
    std::map<int, std::vector<Westring>> lists;
};

class HistoryFieldTest : public StringFieldTest {
protected:
    void SetUp() override {
        // List 3 with the newest entry, "/third", last.
        history.lists[3] = {L"/first", L"/second", L"/third"};
        // The current history is process-wide, so TearDown sets it back to null.
        FieldHistory::setCurrent(&history);
    }
    void TearDown() override {
        FieldHistory::setCurrent(nullptr);
        StringFieldTest::TearDown();
    }
    FakeHistory history;
};

TEST_F(HistoryFieldTest, AltDownOpensTheListAtTheNewestEntryAndEnterCopiesIt) {
    text = L"typed";
    Dialog d(0, 0, 39, 12, 0x70);
    d.addStringField(1, 0, 1, &text, 10, -1, 3);
    d.addExitKey(kbF10);
    // A field with a history draws a down arrow in the cell right after its 10 columns.
    EXPECT_EQ(screenText(2, 1, 12, 1), "typed     \u2193");
    // The area below the field is captured before the list opens, so it can be compared after the
    // list closes.
    const std::string below = screenText(0, 2, 39, 12);
    pushKeys({kbAltDown, kbEnter, kbF10});
    d.run();
    EXPECT_EQ(narrow(text), "/third");
    // The list window is gone and the field shows the entry.
    EXPECT_EQ(screenText(2, 1, 12, 1), "/third    \u2193");
    EXPECT_EQ(screenText(0, 2, 39, 12), below);
}

TEST_F(HistoryFieldTest, UpInTheListChoosesAnOlderEntryAndEscKeepsTheText) {
    text = L"typed";
    Dialog d(0, 0, 39, 12, 0x70);
    d.addStringField(1, 0, 1, &text, 10, -1, 3);
    d.addExitKey(kbF10);
    auto* field = static_cast<StringField*>(d.element(0));
    // Keys are queued before openHistory because it reads them itself. The list opens on the
    // newest entry, and Up moves to "/second".
    pushKeys({kbUp, kbEnter});
    field->openHistory();
    EXPECT_EQ(narrow(text), "/second");
    // Esc closes the list without changing the text.
    pushKeys({kbUp, kbEsc});
    field->openHistory();
    EXPECT_EQ(narrow(text), "/second");
}

TEST_F(HistoryFieldTest, ClickAfterTheFieldOpensTheList) {
    text = L"typed";
    Dialog d(0, 0, 39, 12, 0x70);
    d.addStringField(1, 0, 1, &text, 10, -1, 3);
    d.addExitKey(kbF10);
    // Column 12 is the arrow cell after the field; Home then moves the open list to its oldest
    // entry.
    screen().pushPress(12, 1);
    pushKeys({kbHome, kbEnter, kbF10});
    d.run();
    EXPECT_EQ(narrow(text), "/first");
}

TEST_F(HistoryFieldTest, AcceptedDialogCommitsOnceAndEscCommitsNothing) {
    {
        text = L"old";
        Dialog d(0, 0, 39, 6, 0x70);
        d.addStringField(1, 0, 1, &text, 10, -1, 5);
        pushKeys({'n', 'e', 'w', kbEnter});
        EXPECT_EQ(d.run(), 13);
        // commitAll records the accepted text once, in list 5.
        d.commitAll();
    }
    ASSERT_EQ(history.lists[5].size(), 1u);
    EXPECT_EQ(narrow(history.lists[5][0]), "new");
    {
        text = L"other";
        Dialog d(0, 0, 39, 6, 0x70);
        d.addStringField(1, 0, 1, &text, 10, -1, 5);
        pushKey(kbEsc);
        // No commitAll is called here; the check is that a dialog closed with Esc adds nothing to
        // the history.
        EXPECT_EQ(d.run(), 27);
    }
    EXPECT_EQ(history.lists[5].size(), 1u);
}

TEST_F(HistoryFieldTest, FieldWithoutHistoryIgnoresAltDown) {
    // No history is current, so the field neither opens a list nor draws an arrow at column 22,
    // right after its 20 columns.
    FieldHistory::setCurrent(nullptr);
    text = L"abc";
    EXPECT_EQ(edit({kbAltDown}), "abc");
    EXPECT_EQ(screenText(22, 1, 22, 1), " ");
}

} // namespace
