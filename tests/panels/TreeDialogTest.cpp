/*
 * Drives the directory-tree dialog and the scan progress window headlessly, checking what they
 * draw and what they return. The fixture builds a small tree on an 80 by 25 headless screen. Its
 * choose helper queues typed text and then keys, runs a CTreeDlg to completion, and records both
 * the chosen path and the final search text. Because the tree lives in the fixture, folds made by
 * one dialog run stay for the next run unless a test reopens the nodes. The scan window test
 * checks that Esc or a break request stops the scan, and that the break flag is off once the
 * window is gone.
 */
#include "console/CConsole.h"
#include "console/KeyCodes.h"
#include "panels/CTree.h"
#include "panels/CTreeDlg.h"
#include "panels/TreeScanWindow.h"

#include "PanelFixture.h"
#include "tests/support/screen/HeadlessScreen.h"

#include <string>

using paneltest::utf8;

namespace {

// /
// ├─usr            (folded unless opened)
// │ ├─bin
// │ └─share
// │   └─doc
// ├─var
// │ └─log
// └─home
//   └─user
class TreeDialogTest : public ::testing::Test {
protected:
    // The settings and colours are reset first, so that the screen text compared in the tests does
    // not depend on what earlier tests changed.
    TreeDialogTest() : screen(80, 25) {
        settings().reset();
        resetColours();
        // addChild returns the new node, so the nested calls add a child and a grandchild in one
        // statement.
        TREENODE* usr = tree.addChild(tree.root(), L"usr");
        tree.addChild(usr, L"bin");
        tree.addChild(tree.addChild(usr, L"share"), L"doc");
        tree.addChild(tree.addChild(tree.root(), L"var"), L"log");
        tree.addChild(tree.addChild(tree.root(), L"home"), L"user");
    }

    // Runs the dialog from `start` with the keys; the chosen path, or "-"
    // for Esc.
    std::string choose(const wchar_t* start, std::initializer_list<uint32_t> keys,
                       const std::string& typed = "") {
        // The typed text is queued before the keys, so the search letters reach the dialog before
        // the Enter or Ctrl-Enter that acts on the match.
        CTreeDlg dialog(tree, start);
        screen.pushText(typed);
        screen.pushKeys(keys);
        Westring chosen;
        bool done = dialog.run(chosen);
        // The search text is read after run returns, so tests can see what was kept after dropped
        // characters and Backspace.
        search = utf8(dialog.searchText());
        return done ? utf8(chosen) : "-";
    }

    test::HeadlessScreen screen;
    CTree tree{Westring(L"/")};
    std::string search;
};

TEST_F(TreeDialogTest, StartsOnTheStartPathWithItsAncestorsOpen) {
    // Share is folded so the picture shows whether opening the start path reopens it.
    tree.find(L"/usr/share")->expanded = 0;
    std::string shown;
    // The handler fires once the queued input runs out. It copies the dialog's rows only on its
    // first call, which captures the dialog while it is still drawn.
    screen.window().setFailureHandler([&](const std::string&) {
        if (shown.empty()) shown = screen.text(40, 2, 79, 9);
    });
    // With no keys queued, the window gives up after 50 waits; per the comment below, the dialog
    // takes that as Esc, so run returns false.
    screen.window().setStarvationLimit(50);
    // No node named missing exists, so the cursor lands on the deepest node that does exist,
    // /usr/share/doc.
    CTreeDlg dialog(tree, L"/usr/share/doc/missing");
    Westring chosen;
    EXPECT_FALSE(dialog.run(chosen)); // starved: Esc
    // Only the start path's ancestors are opened: share now shows doc, while var and home stay
    // folded and are drawn with '+'.
    EXPECT_EQ(shown, test::picture(R"(
╔═══════════ Directory Tree ═══════════╗
║/                                     ║
║├─usr                                 ║
║│ ├─bin                               ║
║│ └─share                             ║
║│   └─doc                             ║
║├+var                                 ║
║└+home                                ║)"));
    EXPECT_EQ(utf8(tree.pathOf(dialog.current())), "/usr/share/doc");
    std::string bottom = screen.text(40, 19, 79, 21);
    EXPECT_NE(bottom.find("Search:"), std::string::npos) << bottom;
    EXPECT_NE(bottom.find("Ctrl-Enter for next match"), std::string::npos) << bottom;
}

TEST_F(TreeDialogTest, KeysMoveFoldAndChoose) {
    struct Case {
        const char* name;
        std::initializer_list<uint32_t> keys;
        const char* chosen;
    } cases[] = {
        {"down twice", {kbDown, kbDown, kbEnter}, "/usr/bin"},
        {"end", {kbEnd, kbEnter}, "/home/user"},
        {"home", {kbEnd, kbHome, kbEnter}, "/"},
        {"up stops at the top", {kbUp, kbUp, kbEnter}, "/"},
        {"next at the same depth", {kbDown, kbAltDown, kbAltDown, kbEnter}, "/home"},
        {"previous at the same depth", {kbEnd, kbAltUp, kbEnter}, "/var/log"},
        {"fold a branch, then go past it", {kbDown, kbGreyMinus, kbDown, kbEnter}, "/var"},
        {"fold everything below the root", {kbCtrlGreyMinus, kbDown, kbDown, kbEnter}, "/var"},
        {"open a folded branch again", {kbDown, '-', '+', kbDown, kbEnter}, "/usr/bin"},
        {"escape", {kbDown, kbEsc}, "-"},
    };
    // Traces from the root: Down moves to /usr, then Alt-Down moves to /var and then to /home at
    // depth 1. End moves to /home/user, and Alt-Up moves to /var/log at depth 2. Grey minus on
    // /usr folds it, so the next Down skips bin, share and doc and lands on /var.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every node is reopened before each case, since fold keys change the shared tree and
        // would otherwise carry over to later cases.
        for (TREENODE* n = tree.root(); n; n = CTree::following(n))
            n->expanded = 1;
        EXPECT_EQ(choose(L"/", c.keys), c.chosen);
    }
}

TEST_F(TreeDialogTest, SearchFindsHiddenNodesAndDropsCharactersThatMatchNothing) {
    tree.find(L"/usr/share")->expanded = 0; // "doc" is folded away
    // The typed text matches doc even though share is folded, and the dialog opens doc's folded
    // ancestor, as the next check shows.
    EXPECT_EQ(choose(L"/", {kbEnter}, "doc"), "/usr/share/doc");
    EXPECT_TRUE(tree.find(L"/usr/share")->expanded);
    EXPECT_EQ(search, "doc");
    // "x" matches nothing and is dropped; Backspace takes the last character.
    EXPECT_EQ(choose(L"/", {kbEnter}, "lx"), "/var/log");
    EXPECT_EQ(search, "l");
    // "us" finds /usr, and Backspace cuts the search to "u", which still sits on /usr.
    EXPECT_EQ(choose(L"/", {kbBackspace, kbEnter}, "us"), "/usr");
    EXPECT_EQ(search, "u");
    // Letter case aside; Ctrl-Enter goes on to the next match and wraps.
    EXPECT_EQ(choose(L"/", {kbCtrlEnter, kbEnter}, "U"), "/home/user");
    EXPECT_EQ(choose(L"/", {kbCtrlEnter, kbCtrlEnter, kbEnter}, "u"), "/usr");
}

TEST_F(TreeDialogTest, SearchTextStopsAtTwentyCharacters) {
    // A 30-character name exists, so all 25 typed letters would match; only the length cap can cut
    // them.
    tree.addChild(tree.root(), Westring(std::wstring(30, L'a').c_str()));
    choose(L"/", {kbEnter}, std::string(25, 'a'));
    EXPECT_EQ(search, std::string(20, 'a'));
}

} // namespace

TEST(TreeScanWindow, ShowsTheCountAndStopsOnEscOrBreak) {
    test::HeadlessScreen screen(80, 25);
    {
        TreeScanWindow window;
        EXPECT_FALSE(window.update(1234));
        // The 24-column, 4-row box is centred on the 80 by 25 screen. It starts at column
        // (80-24)/2 = 28 and at row 10.
        EXPECT_EQ(screen.text(28, 10, 51, 13), test::picture(R"(
╔ Scanning directories ╗
║         1234         ║
║                      ║
╚══════════════════════╝)"));
        screen.pushKey(kbEsc);
        // The queued Esc makes this update report a stop. Because the key is used up, the next
        // update reports no stop.
        EXPECT_TRUE(window.update(1235));
        EXPECT_FALSE(window.update(1236));
        pressBreak();
        EXPECT_TRUE(window.update(1237));
    }
    // After the break was reported and the window was destroyed, the shared break flag has been
    // returned to BreakOff.
    EXPECT_EQ(breakFlag.load(), BreakOff);
}
