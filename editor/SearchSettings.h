#pragma once

#include "foundation/Westring.h"

namespace VNEditor {

// The search and replace texts and flags of the editor, kept for the whole
// run so every editor starts with the last search.
struct SearchSettings {
    Westring searchText;
    Westring replaceText;
    bool caseSensitive = false;
    bool reverse = false;
    bool wholeWord = false;

    static SearchSettings& global();
};

} // namespace VNEditor
