/*
 * Tests that drive the main loop end to end through the AppTest fixture: each test calls start(),
 * sends keys, text, modifier changes or menu codes, and then checks screen rows, panel state,
 * settings, history, the clipboard and files on disk. Anything the program must find at start,
 * such as extra files in the tree, history entries or an ini file under the home directory, is
 * created before start(). Settings changed afterwards take effect on the running loop. Tests that
 * change settings, the environment or the program clipboard that other tests also read put them
 * back before they end.
 */
#include "AppFixture.h"

#include "app/MenuCodes.h"
#include "dialogs/Clipboard.h"
#include "panels/PanelGeometry.h"
#include "shell/EnvironmentTable.h"
#include "tests/support/TempDir.h"

#include <unistd.h>

namespace test {
namespace {

// Builds a std::string from the UTF-8 bytes via c_str(), so an embedded NUL would end the copy;
// the tests only compare names and paths with it.
std::string utf8(const Westring& text) {
    return text.toUtf8().c_str();
}

// The screen layout the other tests rely on: row 0 holds the path, the left panel fills columns
// 0–39 and the right panel columns 40–79 from row 1, row 23 is the prompt and row 24 the function
// key labels.
TEST_F(AppTest, StartShowsBothPanelsPromptLabelsAndTitle) {
    start();
    EXPECT_NE(row(0).find(m_tree), std::string::npos) << row(0);
    EXPECT_NE(m_screen.text(0, 1, 39, 8).find("alpha"), std::string::npos);
    EXPECT_NE(m_screen.text(40, 1, 79, 8).find("zeta.md"), std::string::npos);
    EXPECT_EQ(row(23).substr(0, m_tree.size() + 1), m_tree + ">");
    EXPECT_EQ(row(24).substr(0, 16), "1Help   2Menu   ");
    EXPECT_EQ(utf8(m_screen.window().title()), "Varnel: " + m_tree);
    EXPECT_EQ(m_screen.window().icons().size(), 2u);
    EXPECT_EQ(loop().activeSide(), 0);
}

// Leaving with Enter on ".." and the Ctrl-PgDn / Ctrl-PgUp round trip must both put the cursor
// back on beta, the entry that was entered.
TEST_F(AppTest, EnteringADirectoryAndLeavingItPutsTheCursorBack) {
    start();
    cursorTo("beta");
    keys({kbEnter});
    EXPECT_EQ(path(0), m_tree + "/beta");
    EXPECT_EQ(name(), "..");
    keys({kbEnter});
    EXPECT_EQ(path(0), m_tree);
    EXPECT_EQ(name(), "beta");
    keys({kbCtrlPgDn});
    keys({kbCtrlPgUp});
    EXPECT_EQ(name(), "beta");
    EXPECT_EQ(History::current().directories().count(), 2);
}

// Once Ctrl-F2 has taken the right panel out of view, Tab must leave side 0 active instead of
// moving to a hidden panel.
TEST_F(AppTest, TabSwitchesPanelsOnlyToAVisibleOne) {
    start();
    keys({kbTab});
    EXPECT_EQ(loop().activeSide(), 1);
    keys({kbShiftTab});
    EXPECT_EQ(loop().activeSide(), 0);
    keys({kbCtrlF2, kbTab});
    EXPECT_EQ(loop().activeSide(), 0);
}

// Tab first so that the sort keys reach the right panel only; the left panel keeps name order. In
// size order b.c comes before a.txt, so Down from b.c lands on a.txt. The kSortSize + 5 value is
// compared exactly as stored.
TEST_F(AppTest, CtrlFunctionKeysSortTheActivePanel) {
    start();
    keys({kbTab, kbCtrlF5});
    EXPECT_EQ(panel(1).sortOrder, Settings::kSortTime);
    EXPECT_EQ(panel(0).sortOrder, Settings::kSortName);
    keys({kbCtrlF6});
    cursorTo("b.c");
    keys({kbDown});
    EXPECT_EQ(name(), "a.txt") << "size order, largest first";
    keys({kbCtrlF8});
    EXPECT_EQ(panel(1).sortOrder, Settings::kSortSize + 5);
    keys({kbCtrlShiftFn(5), kbEsc});
    // Ctrl-Shift-F5 opens the link dialog, which Esc leaves, so the sort order set by Ctrl-F8 must
    // survive it.
    EXPECT_EQ(panel(1).sortOrder, Settings::kSortSize + 5)
        << "Ctrl-Shift-F5 links, it does not sort";
}

// The style key changes both the panel and the stored LeftStyle setting, so a saved configuration
// would keep it.
TEST_F(AppTest, AltShiftFunctionKeysChangeTheStyle) {
    start();
    keys({kbAltShiftFn(1)});
    EXPECT_EQ(panel(0).style, Settings::kStyleBrief);
    EXPECT_EQ(settings().LeftStyle, Settings::kStyleBrief);
    keys({kbAltShiftFn(5)});
    EXPECT_EQ(panel(0).style, Settings::kStyleUnix);
    EXPECT_NE(m_screen.text(0, 1, 39, 8).find("rw"), std::string::npos) << "permissions column";
}

// Grey minus with Enter takes the dialog's default mask and untags everything; grey plus with
// "*.c" then tags b.c alone.
TEST_F(AppTest, InsTagsAndMovesDownAndGreyPlusSelectsAGroup) {
    start();
    cursorTo("a.txt");
    keys({kbIns});
    EXPECT_EQ(active().taggedCount, 1);
    EXPECT_EQ(name(), "b.c");
    keys({kbGreyMinus, kbEnter});
    EXPECT_EQ(active().taggedCount, 0);
    m_screen.pushKey(kbGreyPlus);
    m_screen.pushText("*.c");
    keys({kbEnter});
    EXPECT_EQ(active().taggedCount, 1);
    type("+");
    EXPECT_EQ(commandLine(), "+") << "the main keyboard's + is typed";
    EXPECT_EQ(active().taggedCount, 1);
}

// Esc ends the quick search but leaves the cursor where the search put it.
TEST_F(AppTest, AltLettersQuickSearch) {
    start();
    keys({kbAlt('z')});
    EXPECT_EQ(name(), "zeta.md");
    EXPECT_EQ(utf8(active().quickSearch), "z");
    keys({kbEsc});
    EXPECT_TRUE(active().quickSearch.empty());
    EXPECT_EQ(name(), "zeta.md");
}

// Both StickyAlt settings must give the same result; Home resets the cursor and Esc ends the
// search at each pass. "d" stops on data, which sorts first, and "do" moves on to docs.
TEST_F(AppTest, HoldingAltForEveryLetterExtendsTheQuickSearch) {
    m_root.mkdir("tree/data");
    m_root.mkdir("tree/docs");
    start();
    for (bool sticky : {false, true}) {
        SCOPED_TRACE(sticky ? "StickyAlt on" : "StickyAlt off");
        settings().StickyAlt = sticky;
        keys({kbHome, kbAlt('d')});
        EXPECT_EQ(name(), "data");
        keys({kbAlt('o')});
        EXPECT_EQ(utf8(active().quickSearch), "do");
        EXPECT_EQ(name(), "docs");
        keys({kbEsc});
    }
}

// The common prefix covers every match, zeta.md included: zebra-1, zebra-2 and zeta.md share only
// "ze", so Alt-Right stops there. The command line keeps "ls", and its cursor stays at 2, the end
// of that text.
TEST_F(AppTest, AltRightExtendsTheQuickSearchToTheCommonPrefix) {
    m_root.write("tree/zebra-1", "");
    m_root.write("tree/zebra-2", "");
    start();
    type("ls");
    keys({kbAlt('z')});
    EXPECT_EQ(utf8(active().quickSearch), "z");
    EXPECT_EQ(name(), "zebra-1");
    keys({kbAltRight});
    EXPECT_EQ(utf8(active().quickSearch), "ze");
    EXPECT_EQ(loop().commandLine().cursor(), 2);
    keys({kbEsc});
    EXPECT_TRUE(active().quickSearch.empty());
    EXPECT_EQ(commandLine(), "") << "Esc ends the search and clears the line";
}

// EscPanelSwitch is set after start(), on the running loop. The first Esc only clears the
// non-empty line; the next two hide and then show both panels.
TEST_F(AppTest, EscClearsTheLineThenSwitchesPanelsOff) {
    start();
    settings().EscPanelSwitch = true;
    type("abc");
    keys({kbEsc});
    EXPECT_EQ(commandLine(), "");
    EXPECT_TRUE(panel(0).visible && panel(1).visible);
    keys({kbEsc});
    EXPECT_FALSE(panel(0).visible || panel(1).visible);
    keys({kbEsc});
    EXPECT_TRUE(panel(0).visible && panel(1).visible);
}

// Without EscPanelSwitch, two Escs on an empty line must leave both panels up.
TEST_F(AppTest, EscWithoutPanelSwitchKeepsPanels) {
    start();
    keys({kbEsc, kbEsc});
    EXPECT_TRUE(panel(0).visible && panel(1).visible);
}

// Ctrl-F1 hides the left panel and moves activity to the right one; Ctrl-O twice must bring back
// just that one-panel layout, not both panels.
TEST_F(AppTest, CtrlORemembersWhichPanelsWereOn) {
    start();
    keys({kbCtrlF1});
    EXPECT_FALSE(panel(0).visible);
    EXPECT_EQ(loop().activeSide(), 1);
    keys({kbCtrl('o')});
    EXPECT_TRUE(loop().panelsOff());
    keys({kbCtrl('o')});
    EXPECT_FALSE(panel(0).visible);
    EXPECT_TRUE(panel(1).visible);
}

// Tab flips the active side at each pass, 0 to 1 and then back to 0, so each of the two toggles is
// checked against a different side.
TEST_F(AppTest, ShowingThePanelsAgainKeepsTheActivePanel) {
    start();
    settings().EscPanelSwitch = true;
    for (uint32_t code : {kbCtrl('o'), kbEsc}) {
        SCOPED_TRACE(code);
        keys({kbTab});
        int side = loop().activeSide();
        keys({code, code});
        ASSERT_FALSE(loop().panelsOff());
        EXPECT_EQ(loop().activeSide(), side);
    }
}

// Commands are added before start(). With the panels off, Up recalls the newest command first, and
// End leaves the cursor at 8, the length of "echo one".
TEST_F(AppTest, PanelsOffCursorKeysWorkTheCommandLine) {
    History::current().addCommand(L"echo one");
    History::current().addCommand(L"echo two");
    start();
    keys({kbCtrl('o'), kbUp});
    EXPECT_EQ(commandLine(), "echo two");
    keys({kbUp});
    EXPECT_EQ(commandLine(), "echo one");
    keys({kbHome});
    EXPECT_EQ(loop().commandLine().cursor(), 0);
    keys({kbEnd});
    EXPECT_EQ(loop().commandLine().cursor(), 8);
}

// The left panel goes into alpha and gets extension order from Ctrl-F4; Ctrl-U must move the path,
// the sort order and the active side together, and the title row shows the swapped path.
TEST_F(AppTest, CtrlUSwapsThePanels) {
    start();
    cursorTo("alpha");
    keys({kbEnter, kbCtrlF4});
    keys({kbCtrl('u')});
    EXPECT_EQ(path(0), m_tree);
    EXPECT_EQ(path(1), m_tree + "/alpha");
    EXPECT_EQ(panel(1).sortOrder, Settings::kSortExtension);
    EXPECT_EQ(loop().activeSide(), 1) << "the cursor follows its directory";
    EXPECT_NE(row(0).find(m_tree + "/alpha"), std::string::npos);
}

// A modifier change alone, with no key, must redraw the labels once run() handles it.
TEST_F(AppTest, ModifierChangeSwitchesTheLabelsAtOnce) {
    start();
    m_screen.pushModifiers(modAlt);
    run();
    EXPECT_EQ(row(24).substr(0, 14), "1Left   2Right");
    m_screen.pushModifiers(modCtrl | modShift);
    run();
    EXPECT_EQ(row(24).substr(32, 7), "5SymLnk");
    m_screen.pushModifiers(0);
    run();
    EXPECT_EQ(row(24).substr(0, 5), "1Help");
}

// The menu code arrives with Shift still held, and Shift goes up while the dialog waits;
// screenWhenWaiting grabs row 24 at that moment, so the labels must follow while the dialog is
// open.
TEST_F(AppTest, LabelsFollowTheModifiersWhileADialogIsOpen) {
    start();
    m_screen.pushModifiers(modShift);
    run();
    ASSERT_EQ(row(24).substr(0, 7), "1Manual");
    // The dialog opens with Shift held; Shift goes up while it waits.
    m_screen.pushKey(MenuCode::kConfirmations, modShift);
    m_screen.pushModifiers(0);
    const std::string shown = screenWhenWaiting({}, 0, 24, 79, 24);
    EXPECT_EQ(shown.substr(0, 5), "1Help") << shown;
}

// Keys and menu items that open a window of their own: left with Esc, none
// may change the panels or the command line, or run it.
TEST_F(AppTest, CommandWindowsLeftWithEscChangeNothing) {
    // Keys and menu codes are merged into one list so every window is checked against the same
    // baseline: a typed line, the cursor on b.c, both panels on the tree.
    const std::vector<uint32_t> windowKeys = {kbF3,    kbF4,        kbAltF7,     kbCtrl('a'),
                                              kbCtrlI, kbCtrl('c'), kbCtrl('k')};
    const std::vector<uint32_t> windowMenuItems = {
        MenuCode::kFileDateTime, MenuCode::kEditAssociations, MenuCode::kEditUserMenu};
    std::vector<uint32_t> codes = windowKeys;
    codes.insert(codes.end(), windowMenuItems.begin(), windowMenuItems.end());
    start();
    cursorTo("b.c");
    type("echo keep");
    HeadlessWindow& window = m_screen.window();
    window.setStarvationLimit(50); // each window gets Esc
    // With an empty handler, the starvation reports that close each window with Esc do not fail
    // the test.
    window.setFailureHandler([](const std::string&) {});
    for (uint32_t code : codes) {
        SCOPED_TRACE(code);
        keys({code});
        EXPECT_EQ(commandLine(), "echo keep");
        EXPECT_EQ(path(0), m_tree);
        EXPECT_EQ(path(1), m_tree);
        EXPECT_EQ(loop().activeSide(), 0);
        EXPECT_TRUE(panel(0).visible && panel(1).visible);
        EXPECT_EQ(name(), "b.c");
        EXPECT_FALSE(loop().quitRequested());
    }
}

// 'n' declines; Enter takes the default answer and quits.
TEST_F(AppTest, QuitAsksAndNoContinues) {
    start();
    keys({kbF10, 'n'});
    EXPECT_FALSE(loop().quitRequested());
    keys({kbF10, kbEnter});
    EXPECT_TRUE(loop().quitRequested());
}

TEST_F(AppTest, QuitWithCapitalYAndWithoutConfirmation) {
    start();
    keys({kbF10, 'Y'});
    EXPECT_TRUE(loop().quitRequested());
}

// 1 << 3 is the same value ConfirmationsDialogSwitchesTheQuitQuestionOff reaches through the
// dialog, and with it F10 quits without asking.
TEST_F(AppTest, QuitConfirmationSwitchedOff) {
    start();
    settings().Confirmations = 1 << 3;
    keys({kbF10});
    EXPECT_TRUE(loop().quitRequested());
}

// The style changed just before Shift-F9 must appear in the saved file, which is written under the
// home directory.
TEST_F(AppTest, ShiftF9WritesTheConfigurationFile) {
    start();
    keys({kbAltShiftFn(1), kbShiftF9});
    std::string ini = readFile(m_home / ".vnl/vn.ini");
    ASSERT_FALSE(ini.empty());
    EXPECT_NE(ini.find("LeftStyle=brief"), std::string::npos);
}

TEST_F(AppTest, StartupSideRStartsInTheRightPanel) {
    m_home.mkdir(".vnl");
    // CRLF line ends, as the program's own ini files use; both the startup side and the left sort
    // order must be read from it.
    m_home.write(".vnl/vn.ini", "[General Options]\r\nStartupSide=R\r\nLeftSort=size\r\n");
    start();
    EXPECT_EQ(loop().activeSide(), 1);
    EXPECT_EQ(panel(0).sortOrder, Settings::kSortSize);
}

// One absolute link to a directory and one relative link to a file. On the file link Ctrl-G goes
// to the directory that holds the target and puts the cursor on it.
TEST_F(AppTest, CtrlGFollowsSymbolicLinks) {
    ASSERT_EQ(symlink((m_tree + "/alpha").c_str(), (m_tree + "/to-alpha").c_str()), 0);
    ASSERT_EQ(symlink("alpha/one.txt", (m_tree + "/to-one").c_str()), 0);
    start();
    cursorTo("to-alpha");
    keys({kbCtrl('g')});
    EXPECT_EQ(path(0), m_tree + "/alpha");
    keys({kbCtrlPgUp});
    cursorTo("to-one");
    keys({kbCtrl('g')});
    EXPECT_EQ(path(0), m_tree + "/alpha");
    EXPECT_EQ(name(), "one.txt");
}

// screenWhenWaiting captures the screen while the program waits for a key, so it must differ from
// the panels shown once Esc has returned.
TEST_F(AppTest, F1ShowsHelpAndEscReturns) {
    start();
    std::string shown = screenWhenWaiting({kbF1});
    EXPECT_NE(shown, m_screen.text()) << "help or its message covers the panels";
    EXPECT_NE(row(0).find(m_tree), std::string::npos) << "and the screen comes back";
}

// The capture must not show the panel list. With ConsoleScrollback off, Ctrl-B must still give the
// panels back.
TEST_F(AppTest, CtrlBShowsTheUserScreenBehindThePanels) {
    start();
    std::string shown = screenWhenWaiting({kbCtrl('b')});
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.find("alpha"), std::string::npos) << "the panels made way";
    EXPECT_NE(row(0).find(m_tree), std::string::npos) << "and came back";
    settings().ConsoleScrollback = false;
    keys({kbCtrl('b')});
    EXPECT_NE(row(0).find(m_tree), std::string::npos);
}

// With PathPrompt off, the prompt shows the path's first two characters and "> ". With FullScreen
// off, the list is 11 rows high and the bottom border sits on row 14. The last three codes each
// switch a setting on.
TEST_F(AppTest, OptionsSwitches) {
    start();
    keys({MenuCode::kPathPrompt});
    EXPECT_FALSE(settings().PathPrompt);
    EXPECT_EQ(row(23).substr(0, 4), m_tree.substr(0, 2) + "> ");
    keys({MenuCode::kFullScreen});
    EXPECT_FALSE(settings().FullScreen);
    EXPECT_EQ(PanelGeometry::listHeight(), 11);
    EXPECT_NE(m_screen.text(0, 14, 39, 14).find("╝"), std::string::npos)
        << "the panels end at row 14: " << m_screen.text(0, 14, 39, 14);
    keys({MenuCode::kTagDirectories, MenuCode::kThousandSeparator, MenuCode::kRetainCount});
    EXPECT_TRUE(settings().TagDirs && settings().ThousandSep && settings().RetainCount);
}

// Hidden files start out hidden, and Ctrl-H must show them in both panels.
TEST_F(AppTest, HiddenFilesToggle) {
    start();
    EXPECT_LT(active().indexOf(L".hidden"), 0);
    keys({kbCtrl('h')});
    EXPECT_TRUE(settings().Hidden);
    EXPECT_GE(active().indexOf(L".hidden"), 0);
    EXPECT_GE(panel(1).indexOf(L".hidden"), 0);
}

// Ctrl-PgUp leaves alpha after storing it, so recalling slot 3 into the right panel proves the
// stored value, not the current directory.
TEST_F(AppTest, DirectorySlotsStoreAndRecall) {
    start();
    cursorTo("alpha");
    keys({kbEnter, kbCtrlShiftDigit(3), kbCtrlPgUp});
    EXPECT_EQ(utf8(settings().StoredPaths[3]), m_tree + "/alpha");
    keys({kbTab, kbCtrlDigit(3)});
    EXPECT_EQ(path(1), m_tree + "/alpha");
    keys({kbCtrlDigit(4)});
    EXPECT_EQ(path(1), m_tree + "/alpha") << "an empty slot does nothing";
}

// The directory name holds a colon; given with -l and recalled from a slot, it must be used as it
// is.
TEST_F(AppTest, PathsWithAColonAreOrdinaryPaths) {
    const std::string mount = m_root.mkdir("tree/sftp:host=example");
    start({"-l", mount});
    EXPECT_EQ(path(0), mount);
    settings().StoredPaths[3] = Westring::fromUtf8(mount.c_str());
    keys({kbTab, kbCtrlDigit(3)});
    EXPECT_EQ(path(1), mount);
}

// '0' picks an empty slot and keeps the dialog open, so Esc closes it. '5' names a missing
// directory, and Enter dismisses the report while the panel stays where it was.
TEST_F(AppTest, StoredPathsDialogListsSlotsAndGoes) {
    start();
    settings().StoredPaths[2] = Westring::fromUtf8((m_tree + "/beta").c_str());
    settings().StoredPaths[5] = L"/nonexistent/place";
    m_screen.pushKeys({kbAltF5, '0', kbEsc}); // an empty slot keeps the dialog open
    run();
    EXPECT_EQ(path(0), m_tree);
    m_screen.pushKeys({kbAltF5, '2'});
    run();
    EXPECT_EQ(path(0), m_tree + "/beta");
    m_screen.pushKeys({kbAltF5, '5', kbEnter});
    run();
    EXPECT_EQ(path(0), m_tree + "/beta") << "an invalid directory is reported";
}

// Down then Ins stores the current directory in slot 1; Up then Del empties slot 0. A slot holding
// $VARNEL_STORED is expanded when used; the variable is removed again because the environment
// outlives the test.
TEST_F(AppTest, StoredPathsDialogStoresEmptiesAndExpands) {
    start();
    settings().StoredPaths[0] = L"/zero";
    m_screen.pushKeys({kbAltF5, kbDown, kbIns, kbUp, kbDel, kbEsc});
    run();
    EXPECT_EQ(utf8(settings().StoredPaths[1]), m_tree);
    EXPECT_TRUE(settings().StoredPaths[0].empty());
    m_home.mkdir("projects");
    processEnvironment().set("VARNEL_STORED", m_home.path().c_str());
    settings().StoredPaths[4] = L"$VARNEL_STORED/projects";
    keys({kbAltF5, '4'});
    processEnvironment().remove("VARNEL_STORED");
    EXPECT_EQ(path(0), m_home / "projects");
}

// The list opens on the newest command, "ls -l"; Up selects "make". Ctrl-Enter places the choice
// on the command line, and Esc clears the line before the second pass.
TEST_F(AppTest, CommandHistoryPlacesTheChosenCommand) {
    History::current().addCommand(L"make");
    History::current().addCommand(L"ls -l");
    start();
    keys({kbAltF8, kbUp, kbCtrlEnter});
    EXPECT_EQ(commandLine(), "make");
    keys({kbEsc, kbAltF8, kbCtrlEnter});
    EXPECT_EQ(commandLine(), "ls -l");
}

// The list opens on the newest command, "cat notes". Del with Enter confirming removes it, and the
// history file written afterwards must no longer hold it.
TEST_F(AppTest, CommandHistorySearchesAndRemoves) {
    start();
    for (const wchar_t* command : {L"make all", L"ls -l", L"cat notes"})
        History::current().addCommand(command);
    m_screen.pushKeys({kbAltF8, kbF7});
    m_screen.pushText("LS");
    keys({kbEnter, kbCtrlEnter});
    EXPECT_EQ(commandLine(), "ls -l") << "F7 finds a command containing the text, any case";
    keys({kbEsc, kbAltF8, kbShiftF7, kbCtrlEnter});
    EXPECT_EQ(commandLine(), "ls -l") << "Shift-F7 searches on from the one before the selected";
    keys({kbEsc, kbAltF8, kbHome, kbAltF7, kbCtrlEnter});
    EXPECT_EQ(commandLine(), "ls -l") << "Alt-F7 searches towards newer commands";
    keys({kbEsc, kbAltF8, kbDel, kbEnter, kbEsc});
    ASSERT_EQ(History::current().commands().count(), 2);
    EXPECT_EQ(utf8(*History::current().commands().peek(1)), "ls -l");
    EXPECT_EQ(readFile(m_home / ".vnl/vn.hst").find("cat notes"), std::string::npos);
}

// After the first change to alpha, the tree, just left, becomes the newest entry and is the one
// Enter picks next.
TEST_F(AppTest, DirectoryHistoryChangesToTheChosenDirectory) {
    start();
    cursorTo("alpha");
    keys({kbEnter, kbCtrlPgUp});
    keys({kbAltBackslash, kbEnter});
    EXPECT_EQ(path(0), m_tree + "/alpha");
    keys({kbAltBackslash, kbEnter});
    EXPECT_EQ(path(0), m_tree) << "the directory just left is now the newest";
}

// Going back with Ctrl-Minus leaves one entry, alpha, the directory just left; no entry stays for
// the directory gone back to.
TEST_F(AppTest, CtrlMinusGoesBackAndDropsThatDirectoryFromTheHistory) {
    start();
    cursorTo("alpha");
    keys({kbEnter, kbCtrlMinus});
    EXPECT_EQ(path(0), m_tree);
    const History::Store& directories = History::current().directories();
    ASSERT_EQ(directories.count(), 1);
    EXPECT_EQ(utf8(*directories[0]), m_tree + "/alpha");
}

// Ctrl-Shift-J adds the name and a space, Ctrl-F the full path, and Ctrl-] the panel path with a
// trailing slash. Esc sent with Ctrl is taken as Ctrl-[.
TEST_F(AppTest, InsertingNamesAndPaths) {
    start();
    cursorTo("a.txt");
    keys({kbCtrlShiftJ});
    EXPECT_EQ(commandLine(), "a.txt ");
    keys({kbCtrlEnter});
    EXPECT_EQ(commandLine(), "a.txt a.txt ") << "after a space Ctrl-Enter inserts the name";
    keys({kbEsc, kbCtrl('f')});
    EXPECT_EQ(commandLine(), m_tree + "/a.txt ");
    keys({kbEsc, kbCtrlRightBracket});
    EXPECT_EQ(commandLine(), m_tree + "/");
    keys({kbEsc});
    key(kbEsc, modCtrl);
    EXPECT_EQ(commandLine(), m_tree + "/") << "Ctrl-[ inserts the left panel's path";
}

// Ctrl-Enter on "gr" completes from history. Ctrl-End moves to the line's end before Shift-Ins,
// and the pasted newline becomes a space.
TEST_F(AppTest, CommandLineCompletionAndClipboard) {
    History::current().addCommand(L"grep foo");
    start();
    type("gr");
    keys({kbCtrlEnter});
    EXPECT_EQ(commandLine(), "grep foo");
    keys({kbCtrlIns});
    EXPECT_EQ(utf8(m_screen.window().clipboard()), "grep foo");
    m_screen.window().setClipboard(L"two\nlines");
    keys({kbCtrlEnd, kbShiftIns});
    EXPECT_EQ(commandLine(), "grep footwo lines");
    cursorTo("zeta.md");
    keys({kbCtrlShiftF});
    EXPECT_EQ(utf8(m_screen.window().clipboard()), m_tree + "/zeta.md");
}

// With PMClip off, copying and pasting go through the program's own clipboard and the desktop text
// stays "desktop". The setting and the program clipboard are shared, so both are put back at the
// end.
TEST_F(AppTest, WithoutTheDesktopClipboardTheProgramKeepsItsOwn) {
    start();
    settings().PMClip = false;
    settings().applyToToolkit();
    m_screen.window().setClipboard(L"desktop");
    type("echo one");
    keys({kbCtrlIns});
    cursorTo("zeta.md");
    keys({kbEsc, kbShiftIns});
    EXPECT_EQ(commandLine(), "echo one");
    keys({kbCtrlShiftF});
    EXPECT_EQ(utf8(Clipboard::program().text()), m_tree + "/zeta.md");
    EXPECT_EQ(utf8(m_screen.window().clipboard()), "desktop");
    settings().PMClip = true;
    settings().applyToToolkit();
    Clipboard::program().clear();
}

// The right panel is in beta while the left has the cursor on zeta.md; Enter takes the proposed
// name, and the link must point at the absolute path of the entry.
TEST_F(AppTest, SymbolicLinkToTheEntryUnderTheCursor) {
    start();
    keys({kbTab});
    cursorTo("beta");
    keys({kbEnter, kbTab});
    cursorTo("zeta.md");
    m_screen.pushKey(kbCtrlShiftFn(5));
    keys({kbEnter});
    char target[512] = {};
    ASSERT_GT(readlink((m_tree + "/beta/zeta.md").c_str(), target, sizeof target), 0)
        << "the proposed name is the other panel's path with the entry's name";
    EXPECT_EQ(std::string(target), m_tree + "/zeta.md");
    EXPECT_GE(panel(1).indexOf(L"zeta.md"), 0) << "both panels are read again";
}

// Two Ins tag a.txt and b.c; one link is made for each, and the tags are cleared afterwards.
TEST_F(AppTest, SymbolicLinksToTaggedFilesInADirectory) {
    start();
    cursorTo("a.txt");
    keys({kbIns, kbIns, kbTab});
    cursorTo("beta");
    keys({kbEnter, kbTab});
    m_screen.pushKey(kbCtrlShiftFn(5));
    keys({kbEnter});
    char target[512] = {};
    ASSERT_GT(readlink((m_tree + "/beta/a.txt").c_str(), target, sizeof target), 0);
    EXPECT_EQ(std::string(target), m_tree + "/a.txt");
    EXPECT_GT(readlink((m_tree + "/beta/b.c").c_str(), target, sizeof target), 0);
    EXPECT_EQ(panel(0).taggedCount, 0);
}

// A 60-column console is widened to 80 while its 30 rows are kept, which gives a list 24 rows
// high.
TEST_F(AppTest, SmallConsoleIsWidenedTo80Columns) {
    m_screen.console().resize(60, 30);
    start();
    EXPECT_EQ(m_screen.console().columns(), 80);
    EXPECT_EQ(m_screen.console().rows(), 30);
    EXPECT_EQ(PanelGeometry::listHeight(), 24);
}

// Alt-F9 switches between 25 and 50 rows, and Alt-Shift-F9 between 80 and 132 columns; at 50 rows
// the prompt is on row 48.
TEST_F(AppTest, ScreenSizeToggles) {
    start();
    keys({kbAltF9});
    EXPECT_EQ(m_screen.console().rows(), 50);
    EXPECT_EQ(row(48).substr(0, m_tree.size() + 1), m_tree + ">");
    keys({kbAltShiftFn(9)});
    EXPECT_EQ(m_screen.console().columns(), 132);
    keys({kbAltF9, kbAltShiftFn(9)});
    EXPECT_EQ(m_screen.console().rows(), 25);
    EXPECT_EQ(m_screen.console().columns(), 80);
}

// With TimeMode 24, the third character of the clock is ':'. The attribute is compared as the
// string the screen gives.
TEST_F(AppTest, ClockSwitchShowsTheTimeInTheTopRow) {
    start();
    settings().TimeMode = 24;
    keys({MenuCode::kClock});
    std::string clock = m_screen.text(74, 0, 78, 0);
    EXPECT_EQ(clock[2], ':') << clock;
    EXPECT_EQ(m_screen.attrs(74, 0, 74, 0), "30");
    keys({MenuCode::kClock});
    EXPECT_NE(m_screen.text(74, 0, 78, 0)[2], ':');
}

TEST_F(AppTest, ConfirmationsDialogSwitchesTheQuitQuestionOff) {
    start();
    m_screen.pushKeys({MenuCode::kConfirmations, kbDown, kbDown, kbDown, ' ', kbEnter});
    run();
    EXPECT_EQ(settings().Confirmations, 1 << 3);
    keys({kbF10});
    EXPECT_TRUE(loop().quitRequested());
}

// A shorter panel must still show the entry under the cursor, or F8 would
// delete a file the user cannot see.
TEST_F(AppTest, ShorterPanelsKeepTheCursorEntryOnScreen) {
    // before moves the cursor deep into the list, and shrink makes the panel shorter.
    struct Case {
        const char* what;
        std::vector<uint32_t> before, shrink;
    };
    const Case cases[] = {
        {"50 lines back to 25", {kbAltF9, kbPgDn, kbPgDn}, {kbAltF9}},
        {"full screen off", {kbPgDn}, {MenuCode::kFullScreen}},
    };
    // 120 files, enough for PgDn to take the cursor below row 12.
    m_root.mkdir("tree/big");
    for (int i = 0; i < 120; ++i)
        m_root.write("tree/big/f" + std::to_string(1000 + i), "");
    start({"-l", m_tree + "/big"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset at each pass because the second case switches FullScreen off.
        settings().FullScreen = true;
        keys({kbHome});
        for (uint32_t code : c.before)
            keys({code});
        // Precondition: the cursor sits low enough that a shorter panel has to scroll to keep it.
        ASSERT_GE(active().cursorRow, 12);
        std::string before = name();
        for (uint32_t code : c.shrink)
            keys({code});
        EXPECT_EQ(name(), before);
        EXPECT_LT(active().cursorRow, PanelGeometry::listHeight());
        // List rows start at screen row 1, below the title row, so the cursor's entry must appear
        // on row 1 + cursorRow.
        EXPECT_NE(row(1 + active().cursorRow).find(before), std::string::npos)
            << row(1 + active().cursorRow);
    }
}

} // namespace
} // namespace test
