#pragma once

#include "foundation/Westring.h"

// The search text and options that the viewer's and the editor's searches
// share while the program runs (file find sets them too before it opens the
// viewer on a result). Application thread only.
struct SearchSettings {
    Westring text;
    bool caseSensitive = false;
    bool reverse = false;
    bool wholeWord = false;

    static SearchSettings& shared();
};
