#pragma once

#include "foundation/Westring.h"

class CTree;
class TPanel;
struct TREENODE;

// A panel in the tree display style: its rows are the visible nodes of the
// tree, its path is the directory under the cursor, and a file list in the
// other panel follows that directory. Application thread.
class TreePanel {
public:
    static bool isTree(const TPanel& panel);
    static CTree* treeOf(const TPanel& panel);
    // The node of row `index`, or null.
    static TREENODE* nodeAt(const TPanel& panel, int index);

    // The text of row `index`: tree lines and name.
    static Westring rowText(const TPanel& panel, int index);

    // After the cursor moved: the panel takes the path of the node under it
    // and a visible file list in the other panel changes to it. True when the
    // path changed.
    static bool follow(TPanel& panel);

    // Grey + / Grey -: expand or collapse the node under the cursor; with
    // `all`, also every node below it (the root stays expanded).
    static void expand(TPanel& panel, bool all);
    static void collapse(TPanel& panel, bool all);
    // Alt-Up / Alt-Down: the previous or next node of the same depth.
    static bool sameDepth(TPanel& panel, int direction);
    // Ctrl-R: a full scan; the panel is listed again (also after a stop).
    static void rescan(TPanel& panel);

private:
    static void relist(TPanel& panel);
};
