#pragma once

class CConsole;

// The ten function-key labels on the bottom row of the viewer's (and the
// editor's) screen, drawn as the panels draw theirs: the key number in the
// command-line colour, the text in the menu-bar colour, the width shared
// equally.
class KeyLabels {
public:
    static constexpr int kKeys = 10;

    static void draw(CConsole& console, const char* const labels[kKeys]);
    // The function key (0 for F1 .. 9 for F10) under column x.
    static int keyAtColumn(int x, int columns);
};
