#pragma once

#include "foundation/Westring.h"

#include <cstdint>

// One directory of a directory tree. Nodes are owned by their CTree and
// linked as first child / next sibling; siblings keep the order in which they
// were found or loaded.
struct TREENODE {
    Westring name;            // "/" (or the scanned base) for the root
    TREENODE* next = nullptr; // next sibling
    TREENODE* child = nullptr;
    TREENODE* parent = nullptr;
    int8_t depth = 0;     // 0 for the root
    int64_t total = -1;   // bytes of all files below; -1 while unknown
    uint8_t expanded = 0; // children are shown in tree views
};
