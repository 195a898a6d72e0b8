/*
 * Checks the detail commands from the Ctrl keys and menu codes: the information panel, panel
 * comparison, mode changes, and the date, case and information dialogs. Dialog cases read the
 * screen that screenWhenWaiting captures, while the other cases check panel state or file status.
 */
#include "app/MenuCodes.h"
#include "console/KeyCodes.h"
#include "tests/app/AppFixture.h"

#include <sys/stat.h>

namespace {

class FileDetailKeysTest : public test::AppTest {
protected:
    // Columns 40 to 79 and rows 0 to 22 are the right half of an 80-column screen, where the other
    // panel is drawn.
    std::string rightPanel() { return m_screen.text(40, 0, 79, 22); }
};

TEST_F(FileDetailKeysTest, CtrlLShowsTheOtherDirectoryAndFollowsIt) {
    start();
    keys({kbCtrl('l')});
    EXPECT_EQ(panel(1).kind, kPanelInfo);
    EXPECT_NE(rightPanel().find(" INFO "), std::string::npos);
    EXPECT_NE(rightPanel().find("files use"), std::string::npos) << rightPanel();
    EXPECT_NE(rightPanel().find(" Dir Info "), std::string::npos);
    cursorTo("alpha");
    // Ctrl-PgDn enters alpha. The information panel follows the active directory, and alpha holds
    // one file.
    keys({kbCtrlPgDn});
    EXPECT_NE(rightPanel().find("1 file uses"), std::string::npos) << rightPanel();
    keys({kbCtrl('l')});
    EXPECT_EQ(panel(1).kind, kPanelFiles);
}

TEST_F(FileDetailKeysTest, CtrlKOnIdenticalPanelsFindsNothing) {
    start();
    const std::string shown = screenWhenWaiting({kbCtrl('k'), kbEnter});
    EXPECT_NE(shown.find("No files meet the specified conditions"), std::string::npos) << shown;
    EXPECT_EQ(panel(0).taggedCount, 0);
}

TEST_F(FileDetailKeysTest, CtrlKTagsWhatOnlyOnePanelHas) {
    m_root.mkdir("other");
    m_root.write("other/a.txt", "0123456789");
    // The right panel's path is changed directly and marked for reread, and run() makes it read
    // the new directory.
    start({});
    panel(1).path = Westring::fromUtf8((m_root.path() + "/other").c_str());
    panel(1).reread = true;
    run();
    keys({kbCtrl('k'), kbEnter});
    EXPECT_EQ(panel(0).taggedCount, 2); // b.c and zeta.md
    EXPECT_EQ(panel(1).taggedCount, 0);
}

TEST_F(FileDetailKeysTest, CtrlASetsTheModeOfTheEntry) {
    start();
    cursorTo("a.txt");
    // '7' then '0' and '0', each typed into the next field after Tab, must give mode 0700 once
    // Enter confirms.
    keys({kbCtrl('a'), '7', kbTab, '0', kbTab, '0', kbEnter});
    struct stat status;
    ASSERT_EQ(stat((m_tree + "/a.txt").c_str(), &status), 0);
    // Masking with 07777 drops the file-type bits from st_mode and keeps only the permission bits.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

// One screen per program run: the headless window reports only the first
// wait that finds no key.
TEST_F(FileDetailKeysTest, FileDateTimeMenuItemOpensItsDialog) {
    start();
    cursorTo("b.c");
    const std::string shown = screenWhenWaiting({MenuCode::kFileDateTime});
    EXPECT_NE(shown.find("Change date of"), std::string::npos) << shown;
}

TEST_F(FileDetailKeysTest, CtrlCOpensTheCaseDialog) {
    start();
    cursorTo("b.c");
    const std::string shown = screenWhenWaiting({kbCtrl('c')});
    EXPECT_NE(shown.find("Change case of"), std::string::npos) << shown;
}

TEST_F(FileDetailKeysTest, CtrlIShowsTheFileInformation) {
    start();
    cursorTo("b.c");
    const std::string shown = screenWhenWaiting({kbCtrlI});
    EXPECT_NE(shown.find("Regular file"), std::string::npos) << shown;
}

} // namespace
