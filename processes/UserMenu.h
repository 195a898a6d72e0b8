#pragma once

#include "foundation/Westring.h"

class TPanel;

// F2 and Shift-F2: finds the menu file, reads it, shows it and runs the
// chosen entry for the active panel. Application thread.
class UserMenu {
public:
    enum Scope { kLocalFirst, kGlobal };

    // True when an entry ran (the screen needs a full redraw).
    static bool open(TPanel& active, Scope scope, const Westring& userMenuPath);
};
