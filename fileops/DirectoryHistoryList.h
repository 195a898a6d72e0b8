#pragma once

#include "foundation/Westring.h"

// The " Directory History " list of the directories the panels have left,
// newest selected: Enter gives the chosen path, Esc an empty string.
class DirectoryHistoryList {
public:
    static Westring choose();
};
