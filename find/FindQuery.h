#pragma once

#include "foundation/Westring.h"

// What one search looks for and where.
struct FindQuery {
    Westring start;      // the directory the search begins in
    Westring expression; // filter expression the names must pass
    Westring text;       // containing text; empty: names only
    int codePage = 0;    // > 0: the file's bytes are searched in this code page
    bool caseSensitive = false;
    bool wholeWord = false;
    bool recurse = true;
    bool hidden = false; // hidden entries are searched too
};
