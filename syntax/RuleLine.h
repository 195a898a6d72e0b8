#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

// One rule line of a rules file taken apart:
//   keyword[(context list)][/options]:colour[:value]
// Split at the first ":" into the left part and the rest, the rest at its
// next ":" into the colour field and the value (no second ":": all colour),
// the left part at "/" into keyword and options, and a keyword of the form
// name(list) into name and context list.
struct RuleLine {
    Estring keyword;
    bool hasContexts = false;
    Westring contexts;
    Estring options;
    Estring colourField;
    Westring value;

    // False for a line without ":" (no rule).
    bool parse(const Estring& line);
    bool hasOption(char letter) const;

    // text without the white space at either end, bytes kept as they are.
    static Estring trimmed(const Estring& text);
};
