/*
 * Keeps one CTree per root in a sorted collection keyed by the root string. treeFor creates a tree
 * on first request; loadFromFile fills it from the data file, and systemTree falls back to the
 * s_scanner scan when no matching file exists. save writes only loaded, modified, writable trees,
 * and the directory notifications are forwarded to every tree that is loaded.
 */
#include "panels/CTreeSet.h"

#include "dialogs/MessageBox.h"
#include "panels/CTreeFile.h"
#include "panels/CTreeScanner.h"
#include "panels/TPanel.h"
#include "panels/TreeRows.h"
#include "panels/TreeScanWindow.h"
#include "shell/ProgramFiles.h"
#include "shell/Settings.h"

#include <cstring>
#include <cwchar>

// The default scanner; setScanner returns to it when given null.
CTreeSet::Scanner CTreeSet::s_scanner = CTreeSet::scanWithWindow;

CTreeSet::~CTreeSet() {
    clear();
}

CTreeSet& CTreeSet::instance() {
    static CTreeSet set;
    return set;
}

const TTreeKey* CTreeSet::keyOf(const CTree* item) const {
    return &item->key();
}

int CTreeSet::compareKeys(const TTreeKey* a, const TTreeKey* b) const {
    return std::wcscmp(a->root.c_str(), b->root.c_str());
}

Westring CTreeSet::dataFilePath() {
    const Westring& directory = settings().TreeDir;
    if (!directory.empty()) {
        Westring path = directory;
        // A trailing slash is added only when missing, so "/var/vn" and "/var/vn/" both give
        // "/var/vn/vn2tree.dat".
        if (path[path.length() - 1] != L'/') path += L'/';
        return path + L"vn2tree.dat";
    }
    return ProgramFiles::current().userDirectory() + L"vntree.dat";
}

void CTreeSet::setScanner(Scanner scanner) {
    s_scanner = scanner ? scanner : scanWithWindow;
}

bool CTreeSet::scanWithWindow(CTree& tree) {
    TreeScanWindow window;
    return CTreeScanner::scanApart(tree, [&window](int found) { return window.update(found); });
}

CTree& CTreeSet::treeFor(const Westring& root) {
    TTreeKey key{root};
    if (CTree* tree = find(key)) return *tree;
    auto* tree = new CTree(root);
    insert(tree);
    return *tree;
}

bool CTreeSet::loadFromFile(CTree& tree) {
    CTreeFile::Result result = CTreeFile::load(tree, dataFilePath(), settings().ExpandedTrees);
    // kPartial still counts as loaded and keeps the nodes read before the bad record; only
    // kMismatch leaves the tree unloaded.
    if (result == CTreeFile::kMismatch) return false;
    tree.loaded = true;
    tree.modified = false;
    return true;
}

CTree* CTreeSet::loadedOrNull(const Westring& root) {
    CTree& tree = treeFor(root);
    if (tree.loaded || loadFromFile(tree)) return &tree;
    return nullptr;
}

CTree& CTreeSet::systemTree() {
    CTree& tree = treeFor(Westring(L"/"));
    // A stopped scan leaves the tree unloaded, so the next call tries the file and the scan again.
    if (!tree.loaded && !loadFromFile(tree)) rescan(tree);
    return tree;
}

CTree* CTreeSet::get(TPanel& panel) {
    // Inside an archive neither panel's tree is touched; the other panel gets the tree only when
    // it is not in an archive either.
    if (panel.inArchive()) return nullptr;
    CTree& tree = systemTree();
    panel.tree = &tree;
    if (panel.other && !panel.other->inArchive()) panel.other->tree = &tree;
    return &tree;
}

bool CTreeSet::rescan(CTree& tree) {
    if (!s_scanner(tree)) return false;
    // Branches open as they would when the saved tree is loaded.
    if (settings().ExpandedTrees) TreeRows::setExpanded(tree.root(), true, true);
    save(tree);
    return true;
}

void CTreeSet::save(CTree& tree) {
    // Unloaded, unchanged or read-only trees are never written.
    if (!tree.loaded || !tree.modified || tree.readOnly) return;
    Westring path = dataFilePath();
    int error = 0;
    // The user directory is created only for the default location; a TreeDir directory must
    // already exist.
    if (settings().TreeDir.empty()) error = ProgramFiles::current().ensureUserDirectory();
    if (!error) error = CTreeFile::save(tree, path);
    if (!error) {
        tree.modified = false;
        return;
    }
    // The tree stays modified here, so a later saveModified tries again.
    messageBox(Westring(L"Error writing tree data file:\n") + path + L"\n" +
                   Westring::fromUtf8(std::strerror(error)),
               Westring());
}

Westring CTreeSet::lookup(const Westring& name) {
    // Uses only a tree loaded from the file; lookup never scans.
    CTree* tree = loadedOrNull();
    const TREENODE* node = tree ? tree->findTail(name) : nullptr;
    return node ? tree->pathOf(node) : Westring();
}

void CTreeSet::saveModified() {
    for (int i = 0; i < count(); ++i)
        save(*peek(i));
}

void CTreeSet::forget() {
    clear();
}

void CTreeSet::directoryAdded(const Westring& path) {
    for (int i = 0; i < count(); ++i) {
        CTree* tree = peek(i);
        // Trees never loaded have no nodes to keep in step.
        if (!tree->loaded) continue;
        tree->directoryAdded(path);
    }
}

void CTreeSet::directoryRemoved(const Westring& path) {
    for (int i = 0; i < count(); ++i) {
        CTree* tree = peek(i);
        if (!tree->loaded) continue;
        tree->directoryRemoved(path);
    }
}

void CTreeSet::directoryMoved(const Westring& from, const Westring& to) {
    for (int i = 0; i < count(); ++i) {
        CTree* tree = peek(i);
        if (!tree->loaded) continue;
        tree->directoryMoved(from, to);
    }
}
