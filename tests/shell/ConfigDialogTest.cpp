/*
 * Checks the configuration dialog on the 80 x 25 test screen: the layout it draws from a Settings
 * object, and what configurationDialog writes back into it. Keys, text and clicks are queued
 * before the dialog runs, with clicks given as cells counted from the dialog's inside. OK (result
 * 13) stores the edited fields, while Esc (result 27) leaves the Settings as they were.
 */
#include "shell/ConfigDialog.h"

#include "console/KeyCodes.h"
#include "tests/support/screen/ScreenTest.h"

namespace {

using test::picture;

// On the 80 x 25 screen the 76 x 19 dialog sits at columns 2-77, rows 0-18;
// its inside starts at screen cell (3, 1).
constexpr int kInsideX = 3, kInsideY = 1;

class ConfigDialogTest : public test::ScreenTest {
protected:
    // Adds the inside origin, so click(25, 16) lands on screen cell (28, 17), the "[ OK ]" button
    // on the dialog's second-last row.
    void click(int x, int y) { screen().pushClick(kInsideX + x, kInsideY + y); }
    void clickOk() { click(25, 16); }
    void clickHelp() { click(45, 16); }
};

TEST_F(ConfigDialogTest, ShowsEveryFieldInItsPlace) {
    Settings s;
    s.Viewer = L"less";
    s.Lines = 50;
    s.TimeMode = 24;
    s.PMClip = false;
    s.AutoSave = true;
    s.AutoRefresh = false;
    CConfigDialog dialog(s);
    EXPECT_EQ(screenText(2, 0, 77, 18), picture(R"(
╔═════════════════════════════ Configuration ══════════════════════════════╗
║                                                                          ║
║                    Viewer: less                   [X]  Auto Save         ║
║          Alternate Viewer: pager                  [ ]  Use X clipboard   ║
║                    Editor:                        [ ]  ESC Panel Switch  ║
║          Alternate Editor: editor                 [ ]  Size Count Pause  ║
║                                                   [ ]  Auto refresh      ║
║    Left Startup Directory:                                Lines 50       ║
║   Right Startup Directory:                              Columns 0        ║
║                                                    Scroll Delay 0        ║
║   Separate Session Prefix: ome-terminal -x ! &                           ║
║       Tree Data Directory:                       Time Mode  ( ) 12 HR    ║
║  Case Filter File Systems:                                  (•) 24 HR    ║
║            Path Extension:                                               ║
║                                                                          ║
║                                                                          ║
║                                                                          ║
║                       [ OK ]  [ Cancel ]  [ Help ]                       ║
╚══════════════════════════════════════════════════════════════════════════╝)"));
    // Without a queued key execute would not return; Esc closes the dialog and execute returns 27.
    pushKey(kbEsc);
    EXPECT_EQ(27, dialog.execute());
}

TEST_F(ConfigDialogTest, OkKeepsTheEdits) {
    Settings s;
    pushText("less"); // the Viewer field has the focus
    // Each click on a check box toggles it. Auto Save starts off and ends on, while Use X
    // clipboard and Auto refresh must start on, because the checks below find them off.
    click(52, 1);     // Auto Save
    click(52, 2);     // Use X clipboard
    click(52, 5);     // Auto refresh
    click(62, 11);    // 24 HR
    // Clicking the Columns field moves the focus there, so the 132 typed next goes into it and not
    // into the Viewer field.
    click(66, 7);     // Columns
    pushText("132");
    clickOk();
    EXPECT_EQ(13, configurationDialog(s));
    EXPECT_TRUE(s.Viewer.sameAs(L"less"));
    EXPECT_TRUE(s.AutoSave);
    EXPECT_FALSE(s.PMClip);
    EXPECT_FALSE(s.AutoRefresh);
    EXPECT_EQ(24, s.TimeMode);
    EXPECT_EQ(132, s.Columns);
}

TEST_F(ConfigDialogTest, EscPutsEverythingBack) {
    Settings s;
    s.Associations.push_back({L"*.txt", L"less"});
    pushText("vim");
    click(52, 1);
    click(62, 11);
    click(66, 6);
    pushText("40");
    // Esc throws away every edit above, including the 40 typed into the Lines field after the
    // click at (66, 6).
    pushKey(kbEsc);
    EXPECT_EQ(27, configurationDialog(s));
    EXPECT_TRUE(s.Viewer.empty());
    EXPECT_FALSE(s.AutoSave);
    EXPECT_EQ(12, s.TimeMode);
    EXPECT_EQ(0, s.Lines);
    // The association list is not shown in the dialog and comes back with the one entry it went in
    // with.
    EXPECT_EQ(1u, s.Associations.size());
}

TEST_F(ConfigDialogTest, HelpLeavesTheDialogOpen) {
    Settings s;
    // Help and F1 each open the help, and each Esc closes only that, leaving the dialog open for
    // the edit below.
    clickHelp();
    pushKey(kbEsc); // closes the help (or its "Help not loaded" box)
    pushKey(kbF1);
    pushKey(kbEsc);
    click(30, 1); // back into the Viewer field
    pushText("more");
    clickOk();
    EXPECT_EQ(13, configurationDialog(s));
    EXPECT_TRUE(s.Viewer.sameAs(L"more"));
}

} // namespace
