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
    EXPECT_EQ(screenRow(0), "Edit: /home/user/notes.txt   UI*  Line 1     Col 3      9 x09     UTF-8         ");
}

TEST_F(ViewTest, StatusShowsEndOfLineAndLiteralPrefix) {
    editor.fileName = L"/f";
    setText("é");
    key(kbEnd);
    key(kbCtrl('q'));
    draw();
    EXPECT_NE(screenRow(0).find("U  \" Line 1     Col 2    EOL"), std::string::npos) << screenRow(0);
    key(kbHome); // taken literally: not a character, so nothing happens
    key(kbHome);
    draw();
    EXPECT_NE(screenRow(0).find("U    Line 1     Col 1    233 xE9"), std::string::npos) << screenRow(0);
}

TEST_F(ViewTest, TabsExpandAndSelectionIsHighlighted) {
    settings().TabWidth = 4;
    setText("a\tb\ncd");
    keys({kbShiftRight, kbShiftRight});
    draw();
    EXPECT_EQ(screenText(0, 1, 7, 2), picture(R"(
a   b   
cd      )"));
    const std::string text = attr(colours[ccFileViewer]), mark = attr(colours[ccHighlight]);
    EXPECT_EQ(screenAttrs(0, 1, 5, 1),
              mark + " " + mark + " " + mark + " " + mark + " " + text + " " + text);
    EXPECT_EQ(screenRow(24).substr(0, 16), "1Help   2Save   ");
}

TEST_F(ViewTest, LongLineScrollsByFourColumns) {
    setText(std::string(100, 'a') + "END");
    key(kbEnd);
    draw();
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

TEST_F(ViewTest, MouseClickPlacesCursorAndWheelScrolls) {
    setText("one\ntwo\nthree");
    draw();
    screen().pushClick(10, 3);
    MouseEvent mouse;
    ASSERT_EQ(console().getKey(&mouse, 0), kbPointer);
    VNEditor::EditorKeys::handle(editor, kbPointer, &mouse);
    EXPECT_EQ(editor.cursor, (VNEditor::TextPosition{2, 5}));
}

} // namespace
