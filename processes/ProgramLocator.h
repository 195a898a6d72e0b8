#pragma once

#include "foundation/Westring.h"

// Finding the program a command line starts.
class ProgramLocator {
public:
    // A name holding "/" is taken as it is when the file exists; otherwise
    // each directory of path (empty: ".") is tried in order, path already
    // extended by "PathAppend". Empty when nothing is found.
    static Westring find(const Westring& name, const Westring& path);
    // With the PATH the child would get (the three environment layers and
    // "PathAppend").
    static Westring find(const Westring& name);
    // Any execute permission bit (0111) is set.
    static bool isExecutable(const Westring& path);
};
