/*
 * Tests the directory tree model and the code around it. This covers saving and loading the tree
 * file, filesystem scans, keeping the tree in step with made, removed and moved directories, the
 * depth limit, the row text drawn for visible nodes, and directory size totals. The helpers turn
 * UTF-8 test text into wide names, flatten a tree into depth-and-name lines in depth-first order,
 * and build chains of nested nodes. Most tests scan a temporary directory into a CTree, act on it,
 * and then compare outlines or per-node totals.
 */
#include "panels/CTree.h"
#include "panels/CTreeFile.h"
#include "panels/CTreeScanner.h"
#include "panels/DirSizeWalker.h"
#include "panels/TreeRows.h"

#include "PanelFixture.h"

#include "foundation/FileNameCodec.h"

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

using paneltest::utf8;

namespace {

Westring wide(const std::string& text) {
    // Converts test-side UTF-8 strings into the wide names the tree stores.
    return Westring::fromUtf8(text.c_str());
}

// "depth name" per node in depth-first order.
std::vector<std::string> outline(const CTree& tree) {
    std::vector<std::string> lines;
    // The walk starts at the root's first child, so the root itself never appears in an outline.
    // CTree::following steps through the nodes in depth-first order.
    for (const TREENODE* n = tree.root()->child; n; n = CTree::following(n))
        lines.push_back(std::to_string(n->depth) + " " + utf8(n->name));
    return lines;
}

void makeChain(CTree& tree, TREENODE* from, int levels) {
    // Each new node becomes the parent of the next, so the names d1 to d<levels> sit one level
    // deeper each. Under a depth-1 node, d1 is at depth 2.
    TREENODE* node = from;
    for (int i = 1; i <= levels; ++i)
        node = tree.addChild(node, wide("d" + std::to_string(i)));
}

} // namespace

TEST(CTreeFile, RoundTripKeepsOrderDepthsAndRawNames) {
    test::TempDir dir;
    CTree tree(wide(dir.path()));
    TREENODE* a = tree.addChild(tree.root(), L"a");
    // a is at depth 1, so the chain runs from depth 2 to depth 15. d9 is at depth 10, past the
    // single digits.
    makeChain(tree, a, 14); // deeper than the ten digit depths
    tree.addChild(a, L"sibling after the chain");
    // The name holds a byte that is not valid UTF-8. It is checked to reach the file and come back
    // as the same raw bytes.
    tree.addChild(tree.root(), FileNameCodec::toWide("raw\xff"
                                                     "name"));
    tree.addChild(tree.root(), L"\x00e9t\x00e9");
    Westring file = wide(dir / "tree.dat");
    ASSERT_EQ(CTreeFile::save(tree, file), 0);

    std::string bytes = test::readFile(dir / "tree.dat");
    // Each record is a depth character followed by the name and a newline. The depth character
    // counts up from '0', so d9 at depth 10 is written as ':'.
    EXPECT_NE(bytes.find(":d9\n"), std::string::npos); // depth 10 is ':'
    EXPECT_NE(bytes.find("1raw\xff"
                         "name\n"),
              std::string::npos);

    CTree loaded(wide(dir.path()));
    ASSERT_EQ(CTreeFile::load(loaded, file, false), CTreeFile::kLoaded);
    EXPECT_EQ(outline(loaded), outline(tree));
    EXPECT_EQ(FileNameCodec::toBytes(loaded.root()->child->next->name), Estring("raw\xff"
                                                                                "name"));
    // A loaded tree starts with only the root open, and with every size total unknown (-1).
    EXPECT_TRUE(loaded.root()->expanded);
    EXPECT_FALSE(loaded.root()->child->expanded);
    EXPECT_EQ(loaded.root()->child->total, -1);
}

TEST(CTreeFile, AnotherTreesOrMissingFileGivesTheRootAlone) {
    test::TempDir dir;
    CTree tree(wide(dir.path()));
    tree.addChild(tree.root(), L"a");
    Westring file = wide(dir / "tree.dat");
    ASSERT_EQ(CTreeFile::save(tree, file), 0);
    CTree other(wide(dir / "elsewhere"));
    other.setIdentity(tree.identity() + 1);
    other.addChild(other.root(), L"stale");
    // The file's identity differs from the tree's, so loading is refused. The tree is cut back to
    // its root, which removes the stale node, as the node count of 1 shows.
    EXPECT_EQ(CTreeFile::load(other, file, true), CTreeFile::kMismatch);
    EXPECT_EQ(other.nodeCount(), 1);
    EXPECT_EQ(CTreeFile::load(other, wide(dir / "none"), true), CTreeFile::kMismatch);
}

TEST(CTreeFile, BadRecordEndsTheFileKeepingWhatCameBefore) {
    test::TempDir dir;
    CTree tree(wide(dir.path()));
    uint64_t id = tree.identity();
    // The file header is the tree's identity as raw bytes. Writing it by hand lets the records
    // that follow be malformed on purpose.
    std::string header(reinterpret_cast<const char*>(&id), sizeof id);
    struct Case {
        const char* name;
        std::string records;
        std::vector<std::string> kept;
    } cases[] = {
        {"depth past 63", "0/\n1a\n" + std::string(1, char('0' + 64)) + "b\n1c\n", {"1 a"}},
        {"name past 300 bytes", "0/\n1a\n1" + std::string(301, 'n') + "\n1c\n", {"1 a"}},
        {"name of 300 bytes",
         "0/\n1" + std::string(300, 'n') + "\n",
         {"1 " + std::string(300, 'n')}},
        {"depth jumps two levels", "0/\n1a\n3b\n", {"1 a"}},
        {"second root", "0/\n1a\n0b\n1c\n", {"1 a"}},
        {"back up to a sibling", "0/\n1a\n2b\n3c\n1d\n", {"1 a", "2 b", "3 c", "1 d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("tree.dat", header + c.records);
        CTree loaded(wide(dir.path()));
        CTreeFile::Result result = CTreeFile::load(loaded, wide(dir / "tree.dat"), true);
        EXPECT_EQ(outline(loaded), c.kept);
        // kLoaded is expected only when every record is read. That happens in the "back up to a
        // sibling" case, which keeps 4 nodes, and in the 300-byte case, whose one outline line is
        // 302 characters long. Any record that ends the file early gives another result.
        EXPECT_EQ(result == CTreeFile::kLoaded, c.kept.size() == 4 || c.kept[0].size() > 100);
    }
}

TEST(CTreeScanner, FindsHiddenDirectoriesButNoLinks) {
    test::TempDir dir;
    dir.mkdir("b/inner");
    dir.mkdir(".hidden");
    dir.write("b/file", "x");
    // The symlink points at a real directory. Its absence from the outline shows that links are
    // not followed or listed.
    ASSERT_EQ(symlink((dir / "b").c_str(), (dir / "link-to-b").c_str()), 0);
    CTree tree(wide(dir.path()));
    ASSERT_TRUE(CTreeScanner::scan(tree, nullptr));
    std::vector<std::string> lines = outline(tree);
    // The outline is sorted because directory listing order is not fixed.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"1 .hidden", "1 b", "2 inner"}));
    EXPECT_TRUE(tree.loaded);
    EXPECT_TRUE(tree.modified);
}

TEST(CTreeScanner, StoppedScanKeepsTheOldTree) {
    test::TempDir dir;
    for (int i = 0; i < 200; ++i)
        dir.mkdir("d" + std::to_string(i));
    CTree tree(wide(dir.path()));
    tree.addChild(tree.root(), L"old");
    int polls = 0;
    // The callback stops the scan on its second poll. The partial result is thrown away, the old
    // node stays, and loaded stays false.
    EXPECT_FALSE(CTreeScanner::scan(tree, [&polls](int) { return ++polls >= 2; }));
    EXPECT_EQ(outline(tree), (std::vector<std::string>{"1 old"}));
    EXPECT_FALSE(tree.loaded);
    // Stopping at the very end (after the last directory) keeps nothing either.
    EXPECT_FALSE(CTreeScanner::scan(tree, [](int found) { return found == 200; }));
    // Two nodes, the root and old, show that even a stop after all 200 directories were found
    // keeps the previous tree.
    EXPECT_EQ(tree.nodeCount(), 2);
}

TEST(CTreeScanner, ScanApartAdoptsTheResultOrKeepsTheOldTreeWhenStopped) {
    test::TempDir dir;
    dir.mkdir("b/inner");
    CTree tree(wide(dir.path()));
    tree.addChild(tree.root(), L"old");
    // A stop on the first poll leaves the old tree untouched. A callback that never stops lets the
    // new scan replace it.
    EXPECT_FALSE(CTreeScanner::scanApart(tree, [](int) { return true; }));
    EXPECT_EQ(outline(tree), (std::vector<std::string>{"1 old"}));
    ASSERT_TRUE(CTreeScanner::scanApart(tree, [](int) { return false; }));
    EXPECT_EQ(outline(tree), (std::vector<std::string>{"1 b", "2 inner"}));
    EXPECT_TRUE(tree.loaded);
}

TEST(CTreeScanner, RescanLevelAddsNewAndDropsVanishedDirectories) {
    test::TempDir dir;
    dir.mkdir("keep");
    dir.mkdir("gone");
    CTree tree(wide(dir.path()));
    ASSERT_TRUE(CTreeScanner::scan(tree, nullptr));
    rmdir((dir / "gone").c_str());
    dir.mkdir("new");
    // rescanLevel returns true because the root's children changed. The second call finds nothing
    // new and returns false.
    EXPECT_TRUE(CTreeScanner::rescanLevel(tree, tree.root()));
    std::vector<std::string> lines = outline(tree);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"1 keep", "1 new"}));
    EXPECT_FALSE(CTreeScanner::rescanLevel(tree, tree.root()));
}

TEST(CTree, KeepsInStepWithMakeRemoveAndMove) {
    CTree tree(L"/r");
    TREENODE* a = tree.addChild(tree.root(), L"a");
    tree.addChild(a, L"x");
    tree.addChild(tree.root(), L"b");
    tree.directoryAdded(L"/r/b/new");
    // A directory whose parent is not in the tree, or that lies outside the root, is not added.
    tree.directoryAdded(L"/r/missing/new"); // no parent node: ignored
    tree.directoryAdded(L"/elsewhere/new");
    // The moved node takes its child x along, which is why x can then be removed from its new
    // path.
    tree.directoryMoved(L"/r/a", L"/r/b/new/a2");
    tree.directoryRemoved(L"/r/b/new/a2/x");
    EXPECT_EQ(outline(tree), (std::vector<std::string>{"1 b", "2 new", "3 a2"}));
    EXPECT_EQ(utf8(tree.pathOf(tree.find(L"/r/b/new/a2"))), "/r/b/new/a2");
    EXPECT_TRUE(tree.modified);
    EXPECT_EQ(tree.find(L"/r/a"), nullptr);
    // "/rb" starts with the root's text "/r" but is not under it, so lookups must match on path
    // boundaries.
    EXPECT_EQ(tree.find(L"/rb"), nullptr); // a name that nearly matches the root
    EXPECT_EQ(tree.find(L"/r/"), tree.root());
    // findTail matches whole trailing path parts only. That is why "ew/a2" finds nothing, even
    // though it ends the same way as "new/a2".
    EXPECT_EQ(utf8(tree.pathOf(tree.findTail(L"new/a2"))), "/r/b/new/a2");
    EXPECT_EQ(tree.findTail(L"ew/a2"), nullptr);
}

TEST(CTree, MoveIntoItselfOrPastTheDepthLimitIsHandled) {
    CTree tree(L"/");
    TREENODE* a = tree.addChild(tree.root(), L"a");
    // a is at depth 1 and d1 to d61 take depths 2 to 62, giving 63 nodes counting the root.
    makeChain(tree, a, 61);                 // deepest node at depth 62
    // Moving a into its own descendant is ignored, so the node count stays 63.
    tree.directoryMoved(L"/a", L"/a/d1/a"); // the system refuses such a move
    EXPECT_EQ(tree.nodeCount(), 63);
    TREENODE* b = tree.addChild(tree.root(), L"b");
    tree.addChild(tree.addChild(b, L"c"), L"d");
    Westring deepest = tree.pathOf(tree.find(L"/a/d1"));
    for (int i = 2; i <= 61; ++i)
        deepest += Westring(L"/d") + Westring::fromLatin1(std::to_string(i).c_str());
    // deepest is d61 at depth 62, so b lands at 63, the limit. c and d would be at 64 and 65, so
    // they are dropped, and no child can be added at 63.
    tree.directoryMoved(L"/b", deepest + L"/b"); // b lands at 63, its children are dropped
    TREENODE* moved = tree.find(deepest + L"/b");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->depth, 63);
    EXPECT_EQ(moved->child, nullptr);
    EXPECT_EQ(tree.addChild(moved, L"too deep"), nullptr);
}

TEST(TreeRows, LinesShowSiblingsAndFoldedBranches) {
    CTree tree(L"/");
    TREENODE* usr = tree.addChild(tree.root(), L"usr");
    TREENODE* lib = tree.addChild(usr, L"lib");
    tree.addChild(lib, L"x86");
    tree.addChild(usr, L"share");
    TREENODE* var = tree.addChild(tree.root(), L"var");
    tree.addChild(var, L"log");
    usr->expanded = 1;
    lib->expanded = 1;
    std::vector<TREENODE*> rows;
    TreeRows::collect(tree, rows);
    std::vector<std::string> texts;
    for (TREENODE* n : rows)
        texts.push_back(utf8(TreeRows::rowText(n)));
    // lib is open, so x86 is shown. var is closed, so log is hidden and var's connector shows '+'.
    EXPECT_EQ(texts, (std::vector<std::string>{"/", "├─usr", "│ ├─lib", "│ │ └─x86", "│ └─share",
                                               "└+var"}));
    // Bit d appears to mark that x86's ancestor at depth d has a later sibling. usr (depth 1) is
    // followed by var and lib (depth 2) by share, giving bits 1 and 2, that is 0b0110. This
    // matches the two vertical bars drawn in front of x86.
    EXPECT_EQ(TreeRows::siblingMask(rows[3]), 0b0110u);
}

TEST(DirSizeWalker, NestedTotalsReachTheTreeAndSkipLinks) {
    test::TempDir dir;
    dir.mkdir("a/b/c");
    dir.mkdir("a/empty");
    dir.write("top", std::string(10, 'x'));
    dir.write("a/f", std::string(100, 'x'));
    dir.write("a/b/f", std::string(1000, 'x'));
    dir.write("a/b/c/f", std::string(10000, 'x'));
    ASSERT_EQ(symlink((dir / "a/b/c/f").c_str(), (dir / "a/link").c_str()), 0);
    ASSERT_EQ(symlink((dir / "a/b").c_str(), (dir / "a/dirlink").c_str()), 0);
    CTree tree(wide(dir.path()));
    ASSERT_TRUE(CTreeScanner::scan(tree, nullptr));
    DirSizeWalker walker(&tree);
    // 10 + 100 + 1000 + 10000 = 11110. The file link and the directory link add nothing, so only
    // the four real files are counted.
    EXPECT_EQ(walker.walk(wide(dir.path())), 11110);
    EXPECT_EQ(walker.files.load(), 4u);
    // Each directory's total includes its subdirectories. a gets 100 + 1000 + 10000 = 11100, and
    // empty records 0 rather than the unknown -1.
    EXPECT_EQ(tree.find(wide(dir / "a"))->total, 11100);
    EXPECT_EQ(tree.find(wide(dir / "a/b"))->total, 11000);
    EXPECT_EQ(tree.find(wide(dir / "a/b/c"))->total, 10000);
    EXPECT_EQ(tree.find(wide(dir / "a/empty"))->total, 0);
    uint64_t size = 0;
    // knownSize reads the total the walk stored for the node, without walking again.
    EXPECT_TRUE(tree.knownSize(wide(dir / "a/b"), size));
    EXPECT_EQ(size, 11000u);
}

TEST(DirSizeWalker, StopKeepsOnlyFinishedTotals) {
    test::TempDir dir;
    dir.mkdir("big");
    for (int i = 0; i < 600; ++i)
        dir.write("big/f" + std::to_string(i), "xx");
    CTree tree(wide(dir.path()));
    ASSERT_TRUE(CTreeScanner::scan(tree, nullptr));
    // The stop callback asks to stop at once. The walk returns -1, and no total is left
    // half-counted: each stays at the unknown -1.
    DirSizeWalker walker(&tree, [] { return true; });
    EXPECT_EQ(walker.walk(wide(dir.path())), -1);
    EXPECT_TRUE(walker.stopped());
    EXPECT_EQ(tree.find(wide(dir / "big"))->total, -1);
    EXPECT_EQ(tree.root()->total, -1);
}
