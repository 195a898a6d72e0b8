/*
 * Drives the editor from the running program: keys are queued, the program runs until the queue is
 * empty, and the test then checks what was written to disk. The cases cover the built-in editor,
 * an editor association, creating a new file, and reloading settings after editing the
 * associations file.
 */
#include "tests/app/AppFixture.h"

#include "app/MenuCodes.h"
#include "console/KeyCodes.h"

namespace test {
namespace {

class EditorCommandsTest : public AppTest {};

TEST_F(EditorCommandsTest, F4EditsTheEntryAndF2Saves) {
    start();
    cursorTo("a.txt");
    // 'X' goes in at the start of a.txt, before its "0123456789". F2 saves, and Esc leaves the
    // editor with the cursor back on the entry.
    keys({kbF4, 'X', kbF2, kbEsc});
    EXPECT_EQ(readFile(m_tree + "/a.txt"), "X0123456789");
    EXPECT_EQ(name(), "a.txt");
}

TEST_F(EditorCommandsTest, EditorAssociationRunsThroughTheCommandRunner) {
    // The file is written after start, so Ctrl-R rereads the panel before cursorTo can find it.
    // The apostrophe in the name has to survive the command built for the association.
    settings().EditorAssociations.push_back({L"*.md", L"$edit"});
    start();
    m_root.write("tree/it's.md", "q");
    keys({kbCtrl('r')});
    cursorTo("it's.md");
    keys({kbF4, kbEnd, 'Y', kbShiftF10});
    EXPECT_EQ(readFile(m_tree + "/it's.md"), "qY");
}

TEST_F(EditorCommandsTest, ShiftF4CreatesANamedFile) {
    start();
    m_screen.pushKey(kbShiftF4);
    m_screen.pushText("new.txt");
    m_screen.pushKeys({kbEnter, kbEnter});
    m_screen.pushText("fresh");
    keys({kbShiftF10});
    EXPECT_EQ(readFile(m_tree + "/new.txt"), "fresh");
}

TEST_F(EditorCommandsTest, EditAssociationsReloadsTheConfiguration) {
    start();
    // A menu code is queued like a key. The typed section and value must reach settings once the
    // editor closes.
    m_screen.pushKeys({MenuCode::kEditAssociations, kbEnter});
    m_screen.pushText("[General Options]");
    m_screen.pushKey(kbEnter);
    m_screen.pushText("TabWidth=3");
    keys({kbShiftF10});
    EXPECT_EQ(settings().TabWidth, 3);
}

} // namespace
} // namespace test
