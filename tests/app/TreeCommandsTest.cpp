/*
 * Tests the directory-tree commands: the Alt-F10 tree choice, a tree-style panel leading the other
 * panel, directory size counts, keeping the tree in step with make, delete and move, cd through
 * the tree, and the mount point dialog. The fixture installs a scanner that builds only the chain
 * of directories down to the test root and grafts a real scan of that root below it. It also
 * clears the shared tree set before and after each test.
 */
#include "tests/app/AppFixture.h"

#include "app/MenuCodes.h"
#include "console/KeyCodes.h"
#include "panels/CTreeScanner.h"
#include "panels/CTreeSet.h"
#include "panels/TreePanel.h"

#include <sys/stat.h>

namespace {

using test::AppTest;

// The system tree the tests see: the directories leading to the test's
// root and everything below it, so nothing scans the real "/".
std::string s_scanBase;

// Recursively copies the children of from under at, by name only; from itself is left unchanged.
void graft(CTree& tree, TREENODE* at, const TREENODE* from) {
    for (const TREENODE* c = from->child; c; c = c->next)
        graft(tree, tree.addChild(at, c->name), c);
}

// Builds a tree rooted at "/" with one node per component of s_scanBase, so /tmp/x gives tmp then
// x. It then scans that directory into a second tree, grafts the result at the end of the chain
// and hands it to tree. If the scan fails it returns false and leaves tree untouched.
bool scanTestRoot(CTree& tree) {
    CTree fresh(L"/");
    TREENODE* node = fresh.root();
    // Dropping the leading slash lets the loop split on each '/'; the last component has no slash
    // after it and ends at rest.size().
    std::string rest = s_scanBase.substr(1);
    for (size_t start = 0; start < rest.size();) {
        size_t slash = rest.find('/', start);
        if (slash == std::string::npos) slash = rest.size();
        node = fresh.addChild(node, Westring::fromUtf8(rest.substr(start, slash - start).c_str()));
        start = slash + 1;
    }
    CTree below(Westring::fromUtf8(s_scanBase.c_str()));
    if (!CTreeScanner::scan(below, nullptr)) return false;
    graft(fresh, node, below.root());
    tree.adopt(fresh);
    // Both flags are set as they would be after a scan; the first test relies on the scan reaching
    // vntree.dat.
    tree.loaded = tree.modified = true;
    return true;
}

class TreeCommandsTest : public AppTest {
protected:
    // The set is cleared first so no tree from another test is found. s_scanBase is set before the
    // scanner is installed because the scanner reads it.
    TreeCommandsTest() {
        CTreeSet::instance().forget();
        s_scanBase = m_root.path();
        CTreeSet::setScanner(scanTestRoot);
    }
    ~TreeCommandsTest() override {
        // The application goes first, while the test scanner is still installed; only then is the
        // set cleared and the scanner reset to nullptr.
        m_application.reset();
        CTreeSet::instance().forget();
        CTreeSet::setScanner(nullptr);
    }
    CTree& systemTree() { return CTreeSet::instance().systemTree(); }
    bool inTree(const std::string& path) {
        return systemTree().find(Westring::fromUtf8(path.c_str())) != nullptr;
    }
    std::string treeFile() { return test::readFile(m_home.path() + "/.vnl/vntree.dat"); }
};

TEST_F(TreeCommandsTest, AltF10ScansOnceAndSendsTheActivePanelToTheChoice) {
    start();
    m_screen.pushKey(kbAltF10);
    // Text typed into the tree choice moves to a matching name, so "be" reaches beta.
    m_screen.pushText("be");
    keys({kbEnter});
    EXPECT_EQ(path(0), m_tree + "/beta");
    EXPECT_NE(treeFile().find("beta\n"), std::string::npos) << "the scan is saved";
    EXPECT_TRUE(systemTree().find(Westring::fromUtf8(m_tree.c_str()))->expanded)
        << "a scan opens the branches as loading with ExpandedTrees does";
    // Esc keeps the panel where it is.
    keys({kbAltF10, kbDown, kbEsc});
    EXPECT_EQ(path(0), m_tree + "/beta");
}

TEST_F(TreeCommandsTest, TreeStylePanelLeadsTheOtherPanel) {
    start();
    keys({MenuCode::kTreeLeft});
    ASSERT_EQ(panel(0).style, Settings::kStyleTree);
    EXPECT_EQ(name(), "tree");
    EXPECT_NE(row(0).find(" TREE "), std::string::npos) << row(0);
    // Grey plus unfolds the branch under the cursor, and Down moves onto its first child.
    keys({kbGreyPlus, kbDown});
    EXPECT_EQ(name(), "alpha");
    std::string left = m_screen.text(0, 1, 39, 20);
    EXPECT_NE(left.find("├─alpha"), std::string::npos) << left;
    EXPECT_NE(left.find("└─beta"), std::string::npos) << left;
    EXPECT_EQ(path(0), m_tree + "/alpha");
    EXPECT_EQ(path(1), m_tree + "/alpha") << "the file list follows the cursor";
    EXPECT_EQ(History::current().directories().count(), 0) << "browsing leaves no history";
    keys({kbAltDown});
    EXPECT_EQ(name(), "beta");
    keys({kbUp, kbUp, kbGreyMinus});
    EXPECT_EQ(name(), "tree");
    EXPECT_EQ(panel(0).indexOf(L"alpha"), -1) << "folded";
    m_root.mkdir("tree/tree");
    keys({kbF8}); // no question: the key does nothing here
    EXPECT_TRUE(test::fileExists(m_tree + "/tree")) << "file commands stay out of a tree";
    keys({kbGreyPlus});
    int beta = panel(0).indexOf(L"beta");
    // Clicks column 5 on beta's screen row: list rows start at row 1 under the frame and are
    // offset by the panel's scrolled top.
    m_screen.pushClick(5, 1 + beta - panel(0).top);
    run();
    EXPECT_EQ(path(1), m_tree + "/beta") << "a click moves the tree, and the list follows";
    keys({kbEnter});
    EXPECT_EQ(loop().activeSide(), 1) << "Enter goes over to the file list";
}

// With the file list hidden, the tree alone sees the new directory, from
// its own watch of the directory under its cursor.
TEST_F(TreeCommandsTest, TreePanelFollowsADirectoryMadeElsewhere) {
    start();
    keys({MenuCode::kTreeLeft});
    ASSERT_EQ(name(), "tree");
    loop().setPanelVisible(1, false);
    run();
    m_root.mkdir("tree/gamma");
    // Keeps the program running until the new directory shows up, since the tree learns of it
    // through its watch and not at once.
    followUntil([&] { return panel(0).indexOf(L"gamma") >= 0; });
    EXPECT_GE(panel(0).indexOf(L"gamma"), 0);
    EXPECT_TRUE(inTree(m_tree + "/gamma"));
}

TEST_F(TreeCommandsTest, CtrlQAndF3CountDirectorySizes) {
    // Together with the one byte alpha already holds (see the size of 1 in the pause test), this
    // file makes the expected total of 100.
    m_root.write("tree/alpha/two.txt", std::string(99, 'x'));
    m_root.mkdir("tree/beta/deeper");
    // beta's only content sits in a nested directory, so the count has to recurse to reach 1000.
    m_root.write("tree/beta/deeper/f", std::string(1000, 'x'));
    start();
    cursorTo("alpha");
    keys({kbCtrl('q')});
    EXPECT_EQ(active().current()->size, 100u);
    EXPECT_EQ(active().current()->sizeKnown, 1);
    cursorTo("beta");
    keys({kbF3});
    EXPECT_EQ(active().current()->size, 1000u);
}

TEST_F(TreeCommandsTest, SizeCountPauseKeepsTheCountsUntilClosed) {
    start();
    settings().SizeCountPause = true;
    cursorTo("alpha");
    // With the pause set, the result window stays up while the program waits, and at that point
    // the entry still has its size of 1.
    std::string shown = screenWhenWaiting({kbCtrl('q')});
    EXPECT_NE(shown.find(" Reading Directories "), std::string::npos) << shown;
    EXPECT_NE(shown.find("Files:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Total Size:"), std::string::npos) << shown;
    EXPECT_EQ(active().current()->size, 1u);
}

TEST_F(TreeCommandsTest, MakeDeleteAndMoveKeepTheTreeInStep) {
    std::string dest = m_root.mkdir("dest");
    start({"-r", dest});
    keys({kbAltF10, kbEsc}); // the tree is loaded from now on
    m_screen.pushKeys({kbF7});
    m_screen.pushText("made");
    keys({kbEnter});
    EXPECT_TRUE(inTree(m_tree + "/made"));
    EXPECT_NE(treeFile().find("made\n"), std::string::npos);
    cursorTo("beta");
    // F8 then Enter deletes beta; F6 then Enter moves alpha into dest, the other panel's
    // directory.
    keys({kbF8, kbEnter});
    EXPECT_FALSE(inTree(m_tree + "/beta"));
    cursorTo("alpha");
    keys({kbF6, kbEnter});
    EXPECT_FALSE(inTree(m_tree + "/alpha"));
    EXPECT_TRUE(inTree(dest + "/alpha"));
    // The saved tree file no longer names the deleted beta.
    EXPECT_EQ(treeFile().find("beta\n"), std::string::npos);
}

TEST_F(TreeCommandsTest, CdFindsANameThatIsNoDirectoryHereInTheTree) {
    std::string other = m_root.mkdir("other");
    start({"-l", other});
    type("cd alpha");
    keys({kbEnter, kbEnter}); // the second closes the "Invalid directory" box
    EXPECT_EQ(path(0), other) << "no tree yet: nothing to look in";
    keys({kbAltF10, kbEsc});
    type("cd alpha");
    keys({kbEnter});
    EXPECT_EQ(path(0), m_tree + "/alpha");
}

TEST_F(TreeCommandsTest, MountPointKeysOpenTheDialog) {
    start();
    std::string shown = screenWhenWaiting({kbCtrlShiftM});
    EXPECT_NE(shown.find(" Mount Points "), std::string::npos) << shown;
    EXPECT_NE(shown.find("/proc"), std::string::npos) << "all mounts are listed";
}

TEST_F(TreeCommandsTest, CtrlRChoosesAMountPointWhenSetSo) {
    start();
    settings().CtrlRDriveChng = true;
    std::string shown = screenWhenWaiting({kbCtrl('r')});
    EXPECT_NE(shown.find(" Mount Points "), std::string::npos) << shown;
}

} // namespace
