/*
 * Tests the viewer commands end to end: F3 on a file, Alt-Down stepping, Shift-F3 with a typed
 * name, $view on the command line, the size refresh on leaving, and external viewers from the
 * Viewer setting and its associations. The file status store is cleared before each test. Where
 * screenWhenWaiting is used, it reads the screen at the first wait, while the viewer is showing;
 * later assertions see the panels again.
 */
#include "AppFixture.h"

#include "viewer/FileStatusStore.h"

#include <fstream>

namespace test {
namespace {

class ViewerCommandsTest : public AppTest {
protected:
    ViewerCommandsTest() { FileStatusStore::global().clear(); }
};

TEST_F(ViewerCommandsTest, F3ViewsTheCurrentFileAndEscReturnsToThePanels) {
    start();
    cursorTo("a.txt");
    const std::string shown = screenWhenWaiting({kbF3});
    EXPECT_EQ(shown.substr(0, 6), "View: ");
    EXPECT_NE(shown.find("0123456789"), std::string::npos);
    EXPECT_EQ(name(), "a.txt");
    EXPECT_NE(row(0).find("tree"), std::string::npos) << "the panels are back";
    // Viewing records a status entry under the file's full path.
    EXPECT_NE(FileStatusStore::global().lookup(Westring::fromUtf8((m_tree + "/a.txt").c_str())),
              nullptr);
}

TEST_F(ViewerCommandsTest, AltDownStepsToTheNextFileAndThePanelFollows) {
    start();
    cursorTo("a.txt");
    const std::string shown = screenWhenWaiting({kbF3, kbAltDown});
    EXPECT_NE(shown.find("xxxxxxxx"), std::string::npos) << "b.c is shown";
    EXPECT_EQ(name(), "b.c");
}

TEST_F(ViewerCommandsTest, LeavingShowsTheFilesNewSize) {
    start();
    cursorTo("zeta.md");
    m_screen.pushKey(kbF3);
    {
        // The five-byte file ('zzzzz') grows by "more" to 9 bytes, and Esc out of the viewer must
        // leave the panel showing the new size.
        std::ofstream out(m_tree + "/zeta.md", std::ios::app);
        out << "more";
    }
    keys({kbEsc});
    EXPECT_EQ(active().current()->size, 9u);
}

TEST_F(ViewerCommandsTest, F3OnADirectoryDoesNotOpenTheViewer) {
    start();
    cursorTo("alpha");
    keys({kbF3});
    // The top row stays a panel row rather than the viewer's "View: " header.
    EXPECT_EQ(row(0).find("View: "), std::string::npos);
}

TEST_F(ViewerCommandsTest, ShiftF3ViewsATypedName) {
    start();
    cursorTo("a.txt");
    m_screen.pushKey(kbShiftF3);
    m_screen.pushText("zeta.md");
    const std::string viewed = screenWhenWaiting({kbEnter});
    EXPECT_NE(viewed.find("zzzzz"), std::string::npos);
}

TEST_F(ViewerCommandsTest, DollarViewInACommandLineRunsTheInternalViewer) {
    start();
    type("$view b.c");
    const std::string shown = screenWhenWaiting({kbEnter});
    EXPECT_NE(shown.find("View: "), std::string::npos);
    EXPECT_NE(shown.find("xxxxxxxxxx"), std::string::npos);
}

TEST_F(ViewerCommandsTest, TheViewerSettingRunsAnExternalViewerInstead) {
    start();
    // The '!' stands for the current file, as the copy's contents show.
    settings().Viewer = Westring(L"cp ! copied.txt");
    cursorTo("a.txt");
    keys({kbF3});
    EXPECT_EQ(readFile(m_tree + "/copied.txt"), "0123456789");
    // zeta.md matches the *.md association, whose command is the one that runs for it.
    settings().ViewerAssociations.push_back({L"*.md", L"cp ! associated.txt"});
    cursorTo("zeta.md");
    keys({kbF3});
    EXPECT_EQ(readFile(m_tree + "/associated.txt"), "zzzzz");
}

} // namespace
} // namespace test
