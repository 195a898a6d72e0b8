#pragma once

#include "foundation/Westring.h"

class History;

// The directory history window (Alt-\, Alt-Shift-F8 and the "Dir Hist"
// buttons): the directories the panels have left, newest selected.
class DirectoryHistoryWindow {
public:
    // The chosen path, or an empty string for Esc or an empty history.
    static Westring run(History& history);
};
