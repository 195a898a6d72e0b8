#pragma once

#include "foundation/Westring.h"

#include <functional>

class CTree;
struct TREENODE;

// Builds a directory tree from the file system: breadth first from the
// root, directories only (hidden ones too), never through symbolic links,
// and never into a pseudo file system or a mount that does not answer (the
// mount point itself is listed).
class CTreeScanner {
public:
    // Polled between directories with the number found so far; true stops
    // the scan.
    using StopCheck = std::function<bool(int found)>;

    // Scans into a fresh tree and, when it completes, moves the result into
    // `tree` (then loaded and modified). A stopped scan leaves `tree` as it
    // was and returns false.
    static bool scan(CTree& tree, const StopCheck& stop);
    // The same with the scan on a thread of its own: `stop` is polled on the
    // caller's thread while it waits. Once it says stop, the caller has the
    // program back at once, even when the scan is stuck on a file system
    // that stopped answering; the scan then ends alone.
    static bool scanApart(CTree& tree, const StopCheck& stop);
    // Brings the children of one node in line with its directory: new
    // subdirectories are appended, vanished ones removed. True when the tree
    // changed. Nothing happens when the directory cannot be read.
    // The directory is listed apart and waited for at most rescanWaitMs.
    static bool rescanLevel(CTree& tree, TREENODE* node);
    static int rescanWaitMs;

private:
    struct Job;
    static bool scanInto(CTree& fresh, const StopCheck& stop);
};
