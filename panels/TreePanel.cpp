/*
 * Operates a tree-style panel whose entries stand for rows of a CTree. Each entry's reserved field
 * indexes the tree's row list, and nodeAt uses it to find the node. Expanding, collapsing and
 * rescanning change the tree and then rebuild the panel's entries from it. follow makes the node's
 * path the panel's path and moves a visible, non-tree opposite panel there too.
 */
#include "panels/TreePanel.h"

#include "panels/CTree.h"
#include "panels/CTreeSet.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"
#include "panels/TreeRows.h"
#include "shell/Settings.h"

#include <vector>

bool TreePanel::isTree(const TPanel& panel) {
    return panel.visible && panel.kind == kPanelFiles && panel.style == Settings::kStyleTree &&
           !panel.inArchive();
}

CTree* TreePanel::treeOf(const TPanel& panel) {
    // dynamic_cast yields null when the panel's tree is not a CTree, and every caller then does
    // nothing.
    return dynamic_cast<CTree*>(panel.tree);
}

TREENODE* TreePanel::nodeAt(const TPanel& panel, int index) {
    CTree* tree = treeOf(panel);
    if (!tree || index < 0 || index >= panel.count) return nullptr;
    const std::vector<TREENODE*>& rows = tree->rowsOf(panel);
    // An out-of-range reserved value gives null, so rowText falls back to the entry's own name.
    int row = panel.entries[index]->reserved;
    return row >= 0 && size_t(row) < rows.size() ? rows[size_t(row)] : nullptr;
}

Westring TreePanel::rowText(const TPanel& panel, int index) {
    if (const TREENODE* node = nodeAt(panel, index)) return TreeRows::rowText(node);
    return Westring(panel.entries[index]->name());
}

void TreePanel::relist(TPanel& panel) {
    if (panel.tree) panel.tree->readInto(panel);
}

bool TreePanel::follow(TPanel& panel) {
    TREENODE* node = nodeAt(panel, panel.currentIndex());
    CTree* tree = treeOf(panel);
    if (!node || !tree) return false;
    Westring path = tree->pathOf(node);
    // Returning when the path is unchanged spares the opposite panel a needless directory change.
    if (path.sameAs(panel.path)) return false;
    panel.path = path;
    panel.lastReadPath = path;
    panel.redraw = true;
    TPanel* other = panel.other;
    // Only a visible file panel that is not itself a tree follows; an opposite tree panel is left
    // alone.
    if (other && other->visible && other->kind == kPanelFiles &&
        other->style != Settings::kStyleTree)
        PanelNavigation::changeDirectory(*other, path);
    return true;
}

void TreePanel::expand(TPanel& panel, bool all) {
    TREENODE* node = nodeAt(panel, panel.currentIndex());
    if (!node) return;
    // The node's expanded state changes the row list, so the entries must be rebuilt from the
    // tree.
    TreeRows::setExpanded(node, true, all);
    relist(panel);
}

void TreePanel::collapse(TPanel& panel, bool all) {
    TREENODE* node = nodeAt(panel, panel.currentIndex());
    if (!node) return;
    TreeRows::setExpanded(node, false, all);
    relist(panel);
}

bool TreePanel::sameDepth(TPanel& panel, int direction) {
    const TREENODE* node = nodeAt(panel, panel.currentIndex());
    if (!node) return false;
    // The walk goes from the next row in the given direction to the end of the list and passes
    // over nodes of other depths. Going down from depth 2, for example, it skips the depth-3
    // children.
    for (int i = panel.currentIndex() + direction; i >= 0 && i < panel.count; i += direction) {
        const TREENODE* n = nodeAt(panel, i);
        if (n && n->depth == node->depth) {
            PanelNavigation::moveTo(panel, i); // the tree follows
            return true;
        }
    }
    return false;
}

void TreePanel::rescan(TPanel& panel) {
    CTree* tree = treeOf(panel);
    if (!tree) return;
    // The rescan goes through the shared CTreeSet, and relist then shows the new nodes.
    CTreeSet::instance().rescan(*tree);
    relist(panel);
}
