#pragma once

#include "foundation/TSortedCollection.h"
#include "foundation/Westring.h"
#include "panels/CTree.h"

class TPanel;

// The directory trees of the run, one per root, each loaded on first use and
// kept until exit. Application thread only.
class CTreeSet : public TSortedCollection<CTree, TTreeKey> {
public:
    ~CTreeSet() override;
    static CTreeSet& instance();

    const TTreeKey* keyOf(const CTree* item) const override;
    int compareKeys(const TTreeKey* a, const TTreeKey* b) const override;

    // Where the tree of "/" is stored: "vn2tree.dat" in "TreeDir" when that
    // is set, else "vntree.dat" in the home directory's ".vnl".
    static Westring dataFilePath();

    // How a missing tree is scanned: with the "Scanning directories" window
    // by default; tests and tools set their own. Returns false when stopped.
    using Scanner = bool (*)(CTree& tree);
    static void setScanner(Scanner scanner);
    static bool scanWithWindow(CTree& tree);

    // The tree of the panel's file system: loaded from its file the first
    // time, or scanned when the file is missing or another tree's. Null
    // inside an archive. Hands the tree to both panels.
    CTree* get(TPanel& panel);
    // The same without a panel (dialogs that pick a directory).
    CTree& systemTree();
    // The tree for `root`, loaded from the file if one matches; never scans.
    CTree* loadedOrNull(const Westring& root = Westring(L"/"));
    // Scans the tree again (Ctrl-R); false when stopped.
    bool rescan(CTree& tree);
    // Writes a loaded, modified tree; on failure shows "Error writing tree
    // data file:" with the path and the error, and the tree stays modified.
    void save(CTree& tree);
    // Drops every tree (tests, and a changed "TreeDir").
    void forget();

    // The directory of the system tree (loaded from its file, never scanned)
    // whose path ends with `name` (one or more components), first in tree
    // order; empty when none.
    Westring lookup(const Westring& name);
    // Saves every tree that changed.
    void saveModified();

    // Keeping every loaded tree in step with the file system; the command
    // saves the trees once it is done (saveModified).
    void directoryAdded(const Westring& path);
    void directoryRemoved(const Westring& path);
    void directoryMoved(const Westring& from, const Westring& to);

private:
    CTree& treeFor(const Westring& root);
    bool loadFromFile(CTree& tree);

    static Scanner s_scanner;
};
