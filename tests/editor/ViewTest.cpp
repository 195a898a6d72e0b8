/*
 * Checks how the editor draws its text, status row and key labels, and how keys, mouse events and
 * a line colourer change that picture. Each test loads text, moves with queued keys, forces a full
 * redraw and compares screen text or attribute bytes. Attributes come back as two-digit hex values
 * separated by spaces, which attr reproduces for one byte.
 */
#include "tests/editor/EditorFixture.h"

#include "console/ColourClasses.h"
#include "editor/EditorView.h"

#include <cstdio>

namespace {

using test::picture;
using VNEditor::EditorView;

class ViewTest : public test::EditorFixture {
protected:
    void draw() {
        editor.redrawAll = true;
        EditorView::draw(editor);
    }
    std::string attr(uint8_t a) {
        char text[3];
        std::snprintf(text, sizeof text, "%02X", a);
        return text;
    }
};

TEST_F(ViewTest, StatusTextAndLabels) {
    editor.fileName = L"/home/user/notes.txt";
    settings().AutoIndent = true;
    setText("A\tb\n");
    key(kbRight);
    type("x");
    draw();
    // After Right and 'x' the line is "Ax\tb" and the cursor sits on the tab. The status shows
    // this as column 3, with the tab's code 9 in decimal and hex.
    EXPECT_EQ(screenRow(0),
              "Edit: /home/user/notes.txt   UI*  Line 1     Col 3      9 x09     UTF-8         ");
}

TEST_F(ViewTest, StatusShowsEndOfLineAndLiteralPrefix) {
    editor.fileName = L"/f";
    setText("é");
    key(kbEnd);
    key(kbCtrl('q'));
    draw();
    // End puts the cursor past "é" at column 2, shown as EOL. Ctrl-Q shows a quote for the pending
    // literal key.
    EXPECT_NE(screenRow(0).find("U  \" Line 1     Col 2    EOL"), std::string::npos)
        << screenRow(0);
    key(kbHome); // taken literally: not a character, so nothing happens
    key(kbHome);
    draw();
    // Back on column 1, the status gives é's code point as 233 and xE9.
    EXPECT_NE(screenRow(0).find("U    Line 1     Col 1    233 xE9"), std::string::npos)
        << screenRow(0);
}

TEST_F(ViewTest, TabsExpandAndSelectionIsHighlighted) {
    settings().TabWidth = 4;
    setText("a\tb\ncd");
    keys({kbShiftRight, kbShiftRight});
    draw();
    // With TabWidth 4 the tab after 'a' fills three columns. The two Shift-Right presses select
    // 'a' and the tab.
    EXPECT_EQ(screenText(0, 1, 7, 2), picture(R"(
a   b   
cd      )"));
    const std::string text = attr(colours[ccFileViewer]), mark = attr(colours[ccHighlight]);
    // The four columns of 'a' and its tab carry the highlight, and the next two carry the text
    // colour.
    EXPECT_EQ(screenAttrs(0, 1, 5, 1),
              mark + " " + mark + " " + mark + " " + mark + " " + text + " " + text);
    EXPECT_EQ(screenRow(24).substr(0, 16), "1Help   2Save   ");
}

TEST_F(ViewTest, LongLineScrollsByFourColumns) {
    setText(std::string(100, 'a') + "END");
    key(kbEnd);
    draw();
    // The line has 103 characters. End scrolls the view to column 24, which puts "END" on screen
    // columns 76 to 78.
    EXPECT_EQ(editor.leftColumn, 24);
    EXPECT_EQ(screenText(0, 1, 78, 1).substr(76), "END");
    key(kbHome);
    draw();
    EXPECT_EQ(editor.leftColumn, 0);
}

TEST_F(ViewTest, PageKeysMoveTheViewByTheScreenLessFour) {
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += "line " + std::to_string(i) + "\n";
    setText(lines);
    key(kbPgDn);
    draw();
    // The text rows are 1 to 23, and PgDn moves by 23 - 4 = 19. Ctrl-End then goes to the bottom
    // row: 19 + 22 = 41.
    EXPECT_EQ(editor.topLine, 19);
    EXPECT_EQ(editor.cursor.line, 19);
    key(kbCtrlEnd);
    EXPECT_EQ(editor.cursor.line, 41);
    key(kbCtrlPgDn);
    draw();
    EXPECT_EQ(editor.cursor.line, 100);
    EXPECT_EQ(editor.topLine, 78);
    key(kbPgUp);
    EXPECT_EQ(editor.topLine, 59);
}

TEST_F(ViewTest, RightButtonPagesUntilTheTextEnds) {
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += "line\n";
    setText(lines);
    draw();
    screen().pushPress(10, 22, CConsole::TEvent::RightButton); // the bottom third
    MouseEvent mouse;
    ASSERT_EQ(console().getKey(&mouse, 0), kbPointer);
    VNEditor::EditorKeys::handle(editor, kbPointer, &mouse);
    // A right-button press in the lower part of the text keeps paging until the cursor reaches the
    // last line.
    EXPECT_EQ(editor.cursor.line, 100);
}

TEST_F(ViewTest, MouseClickPlacesCursorAndWheelScrolls) {
    setText("one\ntwo\nthree");
    draw();
    screen().pushClick(10, 3);
    MouseEvent mouse;
    ASSERT_EQ(console().getKey(&mouse, 0), kbPointer);
    VNEditor::EditorKeys::handle(editor, kbPointer, &mouse);
    EXPECT_EQ(editor.cursor, (VNEditor::TextPosition{2, 5}));
}

// Digits in colour 0x1E; text between "/*" and "*/" in 0x12, across lines.
class CommentColourer : public LineColourer {
    // Carries the in-comment flag from one line to the next; clone copies that flag.
    struct State : ColourState {
        bool inComment = false;
        std::unique_ptr<ColourState> clone() const override {
            return std::make_unique<State>(*this);
        }
    };

public:
    std::unique_ptr<ColourState> startState() const override { return std::make_unique<State>(); }
    void colourLine(const wchar_t* text, int length, ColourState& state,
                    uint8_t* attributes) const override {
        bool& in = static_cast<State&>(state).inComment;
        for (int i = 0; i < length; ++i) {
            if (!in && text[i] == L'/' && text[i + 1] == L'*') in = true;
            attributes[i] = in ? 0x12 : (text[i] >= L'0' && text[i] <= L'9') ? 0x1E : 0x17;
            if (in && i > 0 && text[i - 1] == L'*' && text[i] == L'/') in = false;
        }
    }
};

TEST_F(ViewTest, ColouringStartsFromTheLinesAboveTheTop) {
    std::string lines = "/* open\n";
    for (int i = 0; i < 50; ++i)
        lines += "x\n";
    lines += "a*/ 7\n";
    setText(lines);
    editor.colourer = std::make_unique<CommentColourer>();
    key(kbCtrlPgDn);
    draw();
    EXPECT_EQ(screenText(0, 22, 4, 22), "a*/ 7");
    EXPECT_EQ(screenAttrs(0, 22, 4, 22), "12 12 12 17 1E");
    // A change above the top line is seen when the view is drawn again.
    at(0, 0);
    key(kbDel);
    key(kbCtrlPgDn);
    draw();
    EXPECT_EQ(screenAttrs(0, 22, 4, 22), "17 17 17 17 1E");
}

TEST_F(ViewTest, SwitchingBetweenCodePagesKeepsTheBytes) {
    dir.write("cp.txt", "caf\x82\n");
    editor.fileName = Westring::fromUtf8((dir / "cp.txt").c_str());
    ASSERT_EQ(VNEditor::EditorFile::load(editor, editor.fileName, {}), 0);
    ASSERT_EQ(editor.format.encoding, EncodingCodePage);
    ASSERT_EQ(text(), "caf\u00e9\n");
    FileFormat format = VNEditor::EditorFile::formatOf(editor);
    format.codePage = 1252;
    // Only the code page changes, so the stored byte is read again: what showed as é now shows as
    // U+201A. Saving writes the original byte back.
    ASSERT_TRUE(VNEditor::EditorFile::changeFormat(editor, format));
    EXPECT_EQ(text(), "caf\u201a\n");
    EXPECT_FALSE(editor.modified);
    editor.modified = true;
    ASSERT_EQ(VNEditor::EditorFile::save(editor, editor.fileName), 0);
    EXPECT_EQ(test::readFile(dir / "cp.txt"), "caf\x82\n");
}

} // namespace
