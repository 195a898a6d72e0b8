#pragma once

#include "foundation/Westring.h"
#include "panels/TREENODE.h"

#include <cstdint>
#include <vector>

class CTree;
class TPanel;
struct entry;

// The rows of a tree view: the visible nodes in depth-first order (nothing
// below a collapsed node, at most 63 levels) and the lines drawn before
// each name.
class TreeRows {
public:
    static void collect(const CTree& tree, std::vector<TREENODE*>& rows);
    // Bit d is set when the node's ancestor at depth d (or the node itself)
    // has a next sibling.
    static uint64_t siblingMask(const TREENODE* node);
    // The tree lines before the name: two characters per level below the
    // root, nothing for the root.
    static Westring linePrefix(const TREENODE* node);
    static Westring rowText(const TREENODE* node) { return linePrefix(node) + node->name; }
    // Opens or folds node; with `all` every node below it too. The root
    // itself never folds.
    static void setExpanded(TREENODE* node, bool expanded, bool all);
    // Expands every ancestor of node.
    static void reveal(TREENODE* node);

    // Fills a tree panel: one directory entry per row (depth in sizeKnown,
    // the sibling mask in size, the row number in reserved), the cursor on
    // the node of the panel's path (or its nearest ancestor in the tree),
    // whose ancestors are expanded; the panel's path becomes that node's.
    static void list(CTree& tree, TPanel& panel, std::vector<TREENODE*>& rows);
    // The other panel has just read `path`: its subdirectories are brought
    // into the tree, then the panel is listed again.
    static void refresh(CTree& tree, TPanel& panel, const Westring& path,
                        std::vector<TREENODE*>& rows);

private:
    static entry* makeEntry(const TREENODE* node, int row);
};
