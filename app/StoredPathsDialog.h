#pragma once

#include "foundation/Westring.h"

// The " Stored Paths " dialog (Alt-F5) over the ten directory slots of the
// settings: a digit or Enter chooses a slot (an empty one cannot be chosen),
// Ins stores `activePath` in the selected slot, Del empties it, Esc closes.
class StoredPathsDialog {
public:
    // The chosen slot's path, or an empty string when the dialog was closed.
    static Westring run(const Westring& activePath);
    // The rows of the list for a list `width` cells wide.
    static Westring rowText(int slot, int width);
    static int listWidth(int columns);
};
