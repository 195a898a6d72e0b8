#pragma once

#include "foundation/Westring.h"

class CTree;

// The tree data file: the tree's 64-bit identity (machine byte order), then
// one line per node in depth-first order: a byte '0' + depth, the name as
// file-system bytes, a line feed.
class CTreeFile {
public:
    static constexpr int kMaxName = 300; // bytes of one name
    static constexpr int kMaxDepth = 63;

    enum Result {
        kLoaded,   // the whole file was read
        kPartial,  // a bad record or read error ended it; what came before stays
        kMismatch, // missing file or another tree's: the tree holds its root alone
    };

    // Replaces the tree's nodes with the file's. `expandAll` gives every
    // node the expanded flag (the root always has it).
    static Result load(CTree& tree, const Westring& path, bool expandAll);
    // Writes the file (through a new file renamed over the old one); 0 or
    // an errno value.
    static int save(const CTree& tree, const Westring& path);
};
