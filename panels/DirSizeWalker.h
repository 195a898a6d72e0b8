#pragma once

#include "foundation/Westring.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CTree;
struct TREENODE;

// Adds up the sizes of the regular files below a directory, never following
// symbolic links, and notes each finished subdirectory's total for the
// matching tree node. The count may run on a worker (it touches no tree);
// the counters may be read and a stop requested from any thread meanwhile.
class DirSizeWalker {
public:
    // Polled between entries on the counting thread; true stops the walk.
    using StopCheck = bool (*)();

    explicit DirSizeWalker(CTree* tree, StopCheck stop = nullptr) : m_tree(tree), m_stop(stop) {}

    // count() and then storeTotals(), on the calling thread.
    int64_t walk(const Westring& path);
    // The total of the directory at path, or -1 when stopped.
    int64_t count(const Westring& path);
    // Puts the totals the last count finished into the tree's nodes (the
    // totals of the subdirectories finished before a stop stay). The
    // tree's thread, which may not be the counting one.
    void storeTotals(const Westring& path);
    // Any thread: the count ends at its next entry.
    void requestStop() { m_stopRequested = true; }
    bool stopped() const { return m_stopped || m_stopRequested; }

    std::atomic<uint64_t> files{0};
    std::atomic<uint64_t> bytes{0};

private:
    // One directory entered by the count; total stays -1 until finished.
    struct Directory {
        int parent; // index of the parent's record, -1 for the walk's root
        std::string name;
        int64_t total;
    };

    int64_t walkDirectory(int fd, int parent, const char* name);
    bool pollStop();
    int enter(int parent, const char* name);
    void finish(int index, int64_t total);

    CTree* m_tree;
    StopCheck m_stop;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_stopped{false};
    unsigned m_sinceCheck = 0;
    std::mutex m_directoriesLock;
    std::vector<Directory> m_directories;
};
