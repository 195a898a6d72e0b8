#pragma once

#include "foundation/Westring.h"

#include <cstdint>

class TPanel;

// What a directory read needs of the panel's directory tree; the tree module
// implements it. A panel without a tree holds none.
class PanelTree {
public:
    virtual ~PanelTree() = default;

    // The known total size of the directory at path (true when known).
    virtual bool knownSize(const Westring& path, uint64_t& size) = 0;
    // Stores the total of the files of the directory at path plus the totals
    // of its child nodes, when the tree has a node for it.
    virtual void storeTotal(const Westring& path, uint64_t filesTotal) = 0;
    // A tree-style panel reads its tree instead of the directory.
    virtual void readInto(TPanel& panel) = 0;
    // Redraws a tree panel that shows path.
    virtual void refresh(TPanel& panel, const Westring& path) = 0;
};
