#pragma once

#include <cstdint>

class KeyTable;
class MainLoop;

// The directory tree from the main loop: Alt-F10 (the tree dialog), Ctrl-Q
// (directory sizes; the viewer's F3 hands directories to it), the Tree
// entries of the Left and Right menus, and the keys of a panel in tree style (Grey + and Grey -
// expand and collapse, with Ctrl the whole branch; Alt-Up and Alt-Down move
// between nodes of one depth; Ctrl-R scans again; Enter goes over to the
// file list). Also installs the mount point keys.
//
// Keys that belong to other commands outside tree panels (Grey + and -,
// Alt-Up, Enter...) are wrapped: the handler installed before runs
// unless the tree takes the key.
class TreeCommands {
public:
    static void install(KeyTable& keys);

private:
    static void treeDialog(MainLoop& loop, uint32_t code);
    static void directorySize(MainLoop& loop, uint32_t code);
    static void treeStyle(MainLoop& loop, uint32_t code);
    static void treeKey(MainLoop& loop, uint32_t code);
    static bool handleInTree(MainLoop& loop, uint32_t code);
    static void callPrevious(MainLoop& loop, uint32_t code);
};
