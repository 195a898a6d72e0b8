/*
 * Builds the rows of a tree panel from a CTree and loads them into the panel as directory entries.
 * collect walks the expanded nodes depth-first, and linePrefix draws the tree lines from a
 * per-node sibling mask. list reveals the node nearest the panel's path before collecting, so that
 * node is always among the rows and can take the cursor. refresh first rescans one level of the
 * tree, saves the tree only when that changed it, and then lists again. The rows vector is cleared
 * and refilled on each call.
 */
#include "panels/TreeRows.h"

#include "panels/CTree.h"
#include "panels/CTreeScanner.h"
#include "panels/CTreeSet.h"
#include "panels/Entry.h"
#include "panels/PanelGeometry.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

namespace {

constexpr wchar_t kVertical = 0x2502;   // │
constexpr wchar_t kTee = 0x251C;        // ├
constexpr wchar_t kCorner = 0x2514;     // └
constexpr wchar_t kHorizontal = 0x2500; // ─

} // namespace

// Iterative preorder walk. It descends into the first child of an expanded node; otherwise it
// climbs parents until one has a next sibling, and the walk ends when the climb runs past the
// root.
void TreeRows::collect(const CTree& tree, std::vector<TREENODE*>& rows) {
    rows.clear();
    TREENODE* node = tree.root();
    while (node) {
        rows.push_back(node);
        // Nothing below a node at CTree::kMaxDepth is listed, even when that node is expanded.
        if (node->child && node->expanded && node->depth < CTree::kMaxDepth) {
            node = node->child;
            continue;
        }
        while (node && !node->next)
            node = node->parent;
        if (node) node = node->next;
    }
}

// The loop stops before the root, so bit 0 is never set. Example: a node at depth 3 with a next
// sibling, its depth-2 parent without one and its depth-1 grandparent with one gives bits 3 and 1,
// so the mask is 10.
uint64_t TreeRows::siblingMask(const TREENODE* node) {
    uint64_t mask = 0;
    for (const TREENODE* n = node; n && n->depth > 0; n = n->parent)
        if (n->next) mask |= uint64_t(1) << n->depth;
    return mask;
}

Westring TreeRows::linePrefix(const TREENODE* node) {
    int depth = node->depth;
    if (depth <= 0) return Westring();
    uint64_t mask = siblingMask(node);
    Westring prefix;
    // A vertical bar at a level means the ancestor at that depth has a later sibling, so its line
    // runs past this row. With depth 3 and mask 10 the prefix is bar, blank, blank, blank, tee,
    // horizontal: six characters.
    for (int level = 1; level < depth; ++level) {
        prefix += (mask >> level) & 1 ? kVertical : L' ';
        prefix += L' ';
    }
    prefix += node->next ? kTee : kCorner;
    // A '+' takes the place of the horizontal stroke on a collapsed node that still has children.
    prefix += node->child && !node->expanded ? L'+' : kHorizontal;
    return prefix;
}

// The depth-0 root accepts only expanded = true. With all, it follows CTree::following from the
// first child for as long as the depth stays greater than node's, so that walk stays below node.
void TreeRows::setExpanded(TREENODE* node, bool expanded, bool all) {
    if (node->depth > 0 || expanded) node->expanded = expanded;
    if (!all) return;
    for (TREENODE* n = node->child; n && n->depth > node->depth; n = CTree::following(n))
        n->expanded = expanded;
}

void TreeRows::reveal(TREENODE* node) {
    for (TREENODE* p = node ? node->parent : nullptr; p; p = p->parent)
        p->expanded = 1;
}

entry* TreeRows::makeEntry(const TREENODE* node, int row) {
    entry* e = entry::create(node->name.c_str());
    e->attributes = kEntryDirectory;
    e->sortClass = kClassDirectory;
    e->sizeKnown = uint8_t(node->depth);
    e->size = siblingMask(node);
    e->reserved = row;
    return e;
}

// The cursor falls back to row 0 when the target is not found among the rows. The panel's path is
// then replaced by the target's own path, so a path the tree lacks snaps to its nearest known
// ancestor. Tag counts are reset because every entry is new.
void TreeRows::list(CTree& tree, TPanel& panel, std::vector<TREENODE*>& rows) {
    TREENODE* target = tree.findNearest(panel.path);
    reveal(target);
    collect(tree, rows);
    panel.freeEntries();
    int cursor = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        panel.append(makeEntry(rows[i], int(i)));
        if (rows[i] == target) cursor = int(i);
    }
    panel.path = tree.pathOf(target);
    panel.lastReadPath = panel.path;
    panel.taggedCount = 0;
    panel.taggedSize = 0;
    panel.placeCursor(cursor, PanelGeometry::pageSize(Settings::kStyleTree));
    panel.redraw = true;
}

// A path the tree does not know skips the rescan but is still listed.
void TreeRows::refresh(CTree& tree, TPanel& panel, const Westring& path,
                       std::vector<TREENODE*>& rows) {
    TREENODE* node = tree.find(path);
    if (node && CTreeScanner::rescanLevel(tree, node)) {
        tree.modified = true;
        CTreeSet::instance().save(tree);
    }
    list(tree, panel, rows);
}
