#pragma once

#include "foundation/Westring.h"

#include <functional>

class CTree;
struct TREENODE;

// Builds a directory tree from the file system: breadth first from the
// root, directories only (hidden ones too), never through symbolic links,
// and never into a pseudo file system (the mount point itself is listed).
class CTreeScanner {
public:
    // Polled between directories with the number found so far; true stops
    // the scan.
    using StopCheck = std::function<bool(int found)>;

    // Scans into a fresh tree and, when it completes, moves the result into
    // `tree` (then loaded and modified). A stopped scan leaves `tree` as it
    // was and returns false.
    static bool scan(CTree& tree, const StopCheck& stop);
    // Brings the children of one node in line with its directory: new
    // subdirectories are appended, vanished ones removed. True when the tree
    // changed. Nothing happens when the directory cannot be read.
    static bool rescanLevel(CTree& tree, TREENODE* node);
};
