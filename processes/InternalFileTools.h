#pragma once

#include "foundation/Westring.h"

// The program's own viewer and editor, as far as command lines reach them:
// "$view FILE" and "$edit FILE" open FILE in them and never start a
// process. The viewer and editor live in higher layers, so start-up sets
// these; while one is null its lines show a message and run nothing.
// Application thread.
struct InternalFileTools {
    // Opens the file; returns 0 or an errno value (the tool has already
    // told the user about it).
    using Opener = int (*)(const Westring& path);
    static Opener view;
    static Opener edit;
};
