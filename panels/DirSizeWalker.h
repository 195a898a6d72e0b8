#pragma once

#include "foundation/Westring.h"

#include <atomic>
#include <cstdint>

class CTree;
struct TREENODE;

// Adds up the sizes of the regular files below a directory, never following
// symbolic links, and stores each finished subdirectory's total in the
// matching tree node on the way. The counters may be read by a progress
// thread while the walk runs on the application thread.
class DirSizeWalker {
public:
    // Polled between entries; true stops the walk.
    using StopCheck = bool (*)();

    explicit DirSizeWalker(CTree* tree, StopCheck stop = nullptr) : m_tree(tree), m_stop(stop) {}

    // The total of the directory at path, or -1 when stopped (the totals of
    // the subdirectories finished before stay in the tree).
    int64_t walk(const Westring& path);
    bool stopped() const { return m_stopped; }

    std::atomic<uint64_t> files{0};
    std::atomic<uint64_t> bytes{0};

private:
    int64_t walkDirectory(int fd, TREENODE* node);
    bool pollStop();

    CTree* m_tree;
    StopCheck m_stop;
    bool m_stopped = false;
    unsigned m_sinceCheck = 0;
};
