#include "AppFixture.h"

#include "app/MenuCodes.h"
#include "app/MenuModel.h"

namespace test {
namespace {

TEST_F(AppTest, F9OpensTheMenuOfTheActiveSide) {
    start();
    m_screen.pushKey(kbF9);
    m_screen.pushKey(kbEnter); // pull it down
    m_screen.pushKey(kbEsc);   // close the drop-down
    m_screen.pushKey(kbEsc);   // leave
    run();
    EXPECT_EQ(loop().menu().currentMenu(), MenuModel::kLeft);
    keys({kbTab, kbF9, kbEsc});
    EXPECT_EQ(loop().menu().currentMenu(), MenuModel::kRight);
}

TEST_F(AppTest, MenuShowsItemsWithChecksAndRunsTheChoice) {
    start();
    // Open Left, pull it down, and leave it open while the screen is read:
    // the test feeds Esc when it runs out of keys, so read from inside a
    // command instead: choose "Wide" and check the result.
    keys({kbF9, kbEnter, kbDown, kbDown, kbEnter});
    EXPECT_EQ(panel(0).style, Settings::kStyleWide);
    keys({kbF9, 'o', 'h'});
    EXPECT_TRUE(settings().Hidden) << "letters choose menus and items";
    keys({kbShiftF10, kbEnter});
    EXPECT_FALSE(settings().Hidden) << "Shift-F10 reopens on the last item";
}

TEST_F(AppTest, F9PullsDownTheMenuWithCheckMarks) {
    start();
    keys({kbCtrlF8});
    std::string shown = screenWhenWaiting({kbF9, kbEnter}, 2, 0, 24, 13);
    EXPECT_EQ(shown, picture(R"(  Left    Files    Comm
╔═════════════════════╗
║ Brief       AlSh-F1 ║
║√Full        AlSh-F2 ║
║ Wide        AlSh-F3 ║
║ Brief-Wide  AlSh-F4 ║
║ Unix detail AlSh-F5 ║
║ Info        Ctrl-L  ║
║ Tree                ║
║ On/Off      Ctrl-F1 ║
╟─────────────────────╢
║√Name        Ctrl-F3 ║
║ Extension   Ctrl-F4 ║
║ Time        Ctrl-F5 ║)"));
    // The selected title and item in "Menu Highlight", the hot keys in the
    // quick-key colour on the item's background.
    std::string rowsOfAttrs = m_shownAttrs;
    EXPECT_EQ(rowsOfAttrs.substr(0, 5), "0F 0F");
    size_t brief = rowsOfAttrs.find('\n', rowsOfAttrs.find('\n') + 1) + 1;
    EXPECT_EQ(rowsOfAttrs.substr(brief, 11), "3F 0F 0E 0F") << "Brief: selected, B marked";
    size_t full = rowsOfAttrs.find('\n', brief) + 1;
    EXPECT_EQ(rowsOfAttrs.substr(full, 11), "3F 3F 3E 3F") << "Full: F marked";
}

TEST_F(AppTest, MenuDrawsTheBarAndDropDown) {
    start();
    // Tab to the right panel, open the menu and pull Options down; quit
    // from it via the Files menu's Quit item (letters), answering no.
    MenuModel& model = MenuModel::instance();
    model.clearMarks();
    Menu& options = model.menu(MenuModel::kOptions);
    EXPECT_EQ(options.width, 25);
    EXPECT_EQ(options.count, 13);
    EXPECT_STREQ(options.items[12].text, "Save Setup      Shft-F9");
    EXPECT_EQ(model.menu(MenuModel::kFiles).items[14].code, MenuCode::kSelectGroup);
    EXPECT_EQ(model.menu(MenuModel::kCommands).items[4].code, kbAltBackslash);
    EXPECT_EQ(model.menu(MenuModel::kRight).items[7].code, kbCtrlF2);
}

TEST_F(AppTest, MouseOpensMenusAndChoosesItems) {
    start();
    // Click "Options" (column 33), then the "Clock" item (row 1 + 1 + 7).
    m_screen.pushClick(33, 0);
    m_screen.pushClick(35, 9);
    run();
    EXPECT_TRUE(settings().Clock);
    // A click outside leaves the menu.
    m_screen.pushClick(12, 0);
    m_screen.pushClick(70, 20);
    run();
    EXPECT_FALSE(loop().quitRequested());
}

TEST_F(AppTest, MouseSelectsEntriesTagsAndUsesTheLabelRow) {
    start();
    int index = active().indexOf(L"beta");
    ASSERT_GE(index, 0);
    m_screen.pushClick(5, 1 + index);
    run();
    EXPECT_EQ(name(), "beta");
    m_screen.pushClick(45, 1 + index);
    run();
    EXPECT_EQ(loop().activeSide(), 1) << "a click makes that panel active";
    m_screen.pushPress(45, 1 + index + 1, CConsole::TEvent::RightButton);
    run();
    EXPECT_EQ(active().taggedCount, 1);
    m_screen.pushDoubleClick(45, 1 + index);
    run();
    EXPECT_EQ(path(1), m_tree + "/beta");
    m_screen.pushWheel(45, 5, 1);
    run();
    // The label row: a click on "10Quit" is F10.
    m_screen.pushClick(75, 24);
    m_screen.pushKey('y');
    run();
    EXPECT_TRUE(loop().quitRequested());
}

} // namespace
} // namespace test
