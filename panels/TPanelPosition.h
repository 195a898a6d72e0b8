#pragma once

#include "foundation/Westring.h"

// Where the cursor stood in a directory before the user entered one of its
// subdirectories.
struct TPanelPosition {
    Westring path; // the directory (key)
    int top = 0;
    Westring name; // the entry under the cursor
};
