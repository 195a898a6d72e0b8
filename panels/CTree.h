#pragma once

#include "foundation/Westring.h"
#include "panels/PanelTree.h"
#include "panels/TREENODE.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// The key of a tree: the directory its root stands for ("/" for the whole
// system).
struct TTreeKey {
    Westring root;
};

// The directory tree of one file system: its nodes, the identity value its
// data file carries, and whether it was loaded (or scanned) and changed
// since it was saved. Application thread only.
//
// Invariant: the root always exists, has depth 0 and no siblings; every
// other node's depth is its parent's plus one.
class CTree : public PanelTree {
public:
    static constexpr int kMaxDepth = 63; // deeper nodes are never made

    // A tree for the directories under `root` ("/" for the whole system).
    explicit CTree(const Westring& root = Westring(L"/"));
    ~CTree() override;
    CTree(const CTree&) = delete;
    CTree& operator=(const CTree&) = delete;

    TREENODE* root() const { return m_root; }
    const Westring& rootPath() const { return m_key.root; }
    const TTreeKey& key() const { return m_key; }
    uint64_t identity() const { return m_identity; }
    void setIdentity(uint64_t identity) { m_identity = identity; }
    // A value that stays the same for the same root on the same file system.
    static uint64_t identityOf(const Westring& root);

    bool loaded = false;
    bool modified = false;
    bool readOnly = false;

    // Drops every node but the root (which becomes expanded, size unknown).
    void reset();
    // Takes over the nodes of another tree (a finished scan); `other` is left
    // with a bare root.
    void adopt(CTree& other);

    // New node as the last child of parent (or right after `after`, a child
    // of parent, when given). Null past the depth limit.
    TREENODE* addChild(TREENODE* parent, const Westring& name, TREENODE* after = nullptr);
    // Unlinks and frees node and everything below it (never the root).
    void remove(TREENODE* node);

    // The node of an absolute path, or null.
    TREENODE* find(const Westring& path) const;
    // The node of path or of its nearest ancestor in the tree; the root
    // when none is.
    TREENODE* findNearest(const Westring& path) const;
    Westring pathOf(const TREENODE* node) const;
    // The node after `node` in depth-first order (children first), or null.
    static TREENODE* following(const TREENODE* node);
    int nodeCount() const;

    // Keeping in step with the file system: a directory was made, removed
    // or moved. Paths outside the tree, or whose parent has no node, are
    // ignored. Each marks the tree modified when it changed it.
    void directoryAdded(const Westring& path);
    void directoryRemoved(const Westring& path);
    void directoryMoved(const Westring& from, const Westring& to);

    // The node whose path ends with `tail` (one or more components), first
    // in tree order; null when none.
    TREENODE* findTail(const Westring& tail) const;

    // --- what panels ask of a tree -----------------------------------------
    bool knownSize(const Westring& path, uint64_t& size) override;
    void storeTotal(const Westring& path, uint64_t filesTotal) override;
    void readInto(TPanel& panel) override;
    void refresh(TPanel& panel, const Westring& path) override;

    // The nodes a tree panel lists, row by row (filled by readInto).
    const std::vector<TREENODE*>& rowsOf(const TPanel& panel) const;

private:
    // The part of path below the root, or false when path lies outside.
    bool relative(const Westring& path, Westring& rest) const;
    static void unlink(TREENODE* node);
    static TREENODE* childNamed(const TREENODE* parent, const wchar_t* name, int length);
    static void freeBelow(TREENODE* node);
    static void setDepths(TREENODE* node, int depth);

    TTreeKey m_key;
    TREENODE* m_root;
    uint64_t m_identity = 0;
    std::unordered_map<const TPanel*, std::vector<TREENODE*>> m_rows;
};
