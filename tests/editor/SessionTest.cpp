/*
 * Runs whole editor sessions and single commands from the fixture's queued keys and mouse events,
 * then checks the file on disk, the screen and the editor's fields. The edit helper queues keys
 * before calling EditorSession::edit. The reopening tests build a fresh Editor and call
 * EditorSession::open to see what the first session left in FileStatusStore. Keys for a dialog are
 * queued before the command that opens it, because the command reads them from the same queue.
 */
#include "tests/editor/EditorFixture.h"

#include "editor/EditorCommands.h"
#include "editor/EditorSession.h"
#include "shell/ProgramFiles.h"
#include "viewer/FileStatusStore.h"

namespace {

using VNEditor::EditorSession;
using VNEditor::TextPosition;

class SessionTest : public test::EditorFixture {
protected:
    // Builds the wide path of a file inside the fixture's temporary directory.
    Westring path(const std::string& name) { return Westring::fromUtf8((dir / name).c_str()); }
    // Runs a whole session on the file with the keys queued.
    bool edit(const std::string& name, std::initializer_list<uint32_t> codes) {
        pushKeys(codes);
        return EditorSession::edit(path(name));
    }
};

TEST_F(SessionTest, LeavingAsksAboutUnsavedChanges) {
    dir.write("f.txt", "abc");
    // Edit goes back; Discard leaves without saving.
    EXPECT_TRUE(edit("f.txt", {'x', kbEsc, 'e', 'y', kbF10, 'd'}));
    EXPECT_EQ(test::readFile(dir / "f.txt"), "abc");
    // Save (Enter) saves and leaves.
    EXPECT_TRUE(edit("f.txt", {kbEnd, 'z', kbEsc, kbEnter}));
    EXPECT_EQ(test::readFile(dir / "f.txt"), "abcz");
    // Shift-F10 saves without asking.
    EXPECT_TRUE(edit("f.txt", {kbEnd, '!', kbShiftF10}));
    EXPECT_EQ(test::readFile(dir / "f.txt"), "abcz!");
}

TEST_F(SessionTest, ScreenUnderTheEditorComesBack) {
    dir.write("f.txt", "abc");
    console().writeText(0, 5, L"under", colours[ccPanel]);
    EXPECT_TRUE(edit("f.txt", {kbEsc}));
    // Text drawn on row 5 before the session has to be there again once the session ends.
    EXPECT_EQ(screenText(0, 5, 4, 5), "under");
}

TEST_F(SessionTest, PositionUndoAndBookmarksAreRememberedForTheRun) {
    std::string lines;
    for (int i = 0; i < 60; ++i)
        lines += "line " + std::to_string(i) + "\n";
    dir.write("f.txt", lines);
    EXPECT_TRUE(edit("f.txt", {kbPgDn, kbDown, kbEnd, kbCtrlShiftDigit(2), '#', kbShiftF10}));
    HISTREC* record = FileStatusStore::global().lookup(path("f.txt"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->viewerOffset, -1);

    VNEditor::Editor again(console());
    // With offset -1 the stored top line, cursor and bookmark come back. Alt-Backspace then undoes
    // the '#', so the undo history also outlived the first session.
    ASSERT_TRUE(EditorSession::open(again, path("f.txt"), -1, 0));
    EXPECT_EQ(again.topLine, 19);
    EXPECT_EQ(again.cursor, (TextPosition{20, 8}));
    EXPECT_EQ(again.bookmarks[2], (TextPosition{20, 7}));
    VNEditor::EditorKeys::handle(again, kbAltBackspace);
    EXPECT_EQ(Westring(again.text.line(20)).toUtf8(), Estring("line 20"));
}

TEST_F(SessionTest, StartOffsetWinsOverTheRememberedPosition) {
    dir.write("f.txt", "one\ntwo\nthree\n");
    EXPECT_TRUE(edit("f.txt", {kbDown, kbShiftF10 /* nothing changed: saves as it is */}));
    VNEditor::Editor again(console());
    ASSERT_TRUE(EditorSession::open(again, path("f.txt"), 9, 0));
    EXPECT_EQ(again.cursor, (TextPosition{2, 1}));
}

TEST_F(SessionTest, GotoLineAsksUntilTheNumberFits) {
    setText("a\nb\nc\nd\ne\nf\ng\nh");
    pushText("9"); // past the last line: asked again
    pushKey(kbEnter);
    pushText("7");
    pushKey(kbEnter);
    // Alt-L opens the prompt, whose numbers start at 1. 7 lands on index 6, while 9 exceeds the
    // eight lines and brings the prompt back.
    key(kbAlt('l'));
    EXPECT_EQ(cursor(), (TextPosition{6, 0}));
}

TEST_F(SessionTest, SaveAsWritesTheNewNameInTheChosenFormat) {
    dir.write("f.txt", "ab\n");
    editor.fileName = path("f.txt");
    ASSERT_EQ(VNEditor::EditorFile::load(editor, editor.fileName, {}), 0);
    // The queued path fills the name field and Alt-6 picks the format; F3 opens the dialog that
    // reads both.
    pushText((dir / "g.txt").c_str());
    pushKeys({kbAltDigit(6)});
    pushKey(kbEnter);
    key(kbF3);
    EXPECT_EQ(editor.fileName.toUtf8(), Estring((dir / "g.txt").c_str()));
    // The expected output is a two-byte mark, then each character followed by a zero byte: eight
    // bytes in all.
    EXPECT_EQ(test::readFile(dir / "g.txt"), std::string("\xFF\xFE"
                                                         "a\0b\0\n\0",
                                                         8));
    EXPECT_EQ(test::readFile(dir / "f.txt"), "ab\n");
}

TEST_F(SessionTest, EncodingChangeReloadsAfterAsking) {
    dir.write("f.txt", std::string("\xFF\xFE"
                                   "h\0i\0",
                                   6));
    editor.fileName = path("f.txt");
    ASSERT_EQ(VNEditor::EditorFile::load(editor, editor.fileName, {}), 0);
    ASSERT_EQ(text(), "hi");
    type("!");
    FileFormat utf8;
    utf8.mode = EncodingUtf8;
    pushKey(kbEsc); // keep the changes
    // Esc at the reload question returns false and keeps the UTF-16LE text together with the typed
    // '!'.
    EXPECT_FALSE(VNEditor::EditorFile::changeFormat(editor, utf8));
    EXPECT_EQ(editor.format.encoding, EncodingUtf16LE);
    pushKey(kbEnter);
    // Enter rereads the file as UTF-8. This drops the unsaved '!', clears the modified flag and
    // empties undo.
    EXPECT_TRUE(VNEditor::EditorFile::changeFormat(editor, utf8));
    EXPECT_EQ(editor.format.encoding, EncodingUtf8);
    EXPECT_EQ(text().find('!'), std::string::npos);
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(editor.undo.count(), 0);
}

TEST_F(SessionTest, HelpTopicFollowsTheFile) {
    editor.fileName = L"/home/u/.vnl/vn.MNU";
    // A .MNU name gives topic 10 and the program's config file gives 11. A name that only ends in
    // "mnu" falls back to 3.
    EXPECT_EQ(VNEditor::EditorCommands::helpTopic(editor), 10u);
    editor.fileName = ProgramFiles::current().path(ProgramFiles::kConfig);
    EXPECT_EQ(VNEditor::EditorCommands::helpTopic(editor), 11u);
    editor.fileName = L"/tmp/mnu";
    EXPECT_EQ(VNEditor::EditorCommands::helpTopic(editor), 3u);
}

TEST_F(SessionTest, MouseLabelsAndDragging) {
    dir.write("f.txt", "abc\ndef");
    screen().pushDrag(2, 2);    // the text starts on row 1: selects "abc\nde"
    screen().pushClick(26, 24); // "4Cut"
    screen().pushClick(10, 24); // "2Save"
    // After the cut only "f" remains. The Save label writes it, and the queued Esc then ends the
    // session.
    pushKey(kbEsc);
    EXPECT_TRUE(EditorSession::edit(path("f.txt")));
    EXPECT_EQ(test::readFile(dir / "f.txt"), "f");
}

} // namespace
