#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

// Case-insensitive wildcard matching of a whole name against a pattern:
//   ?        any one character
//   *        any sequence, the empty one included
//   [set]    one character of the set: members "x", ranges "a-z", "x-]" up to
//            character 255; "^" first negates the set, "^" later switches
//            between adding and removing the members that follow
//   {a,b}    the first alternative that leads to a full match
// Brackets or braces without their closing character match themselves.
// Wide text folds case through the case table, 8-bit text through toupper.
class Wildcard {
public:
    static bool match(const wchar_t* pattern, const wchar_t* name);
    static bool match(const Westring& pattern, const Westring& name) {
        return match(pattern.c_str(), name.c_str());
    }
    static bool match(const char* pattern, const char* name);
    static bool match(const Estring& pattern, const Estring& name) {
        return match(pattern.c_str(), name.c_str());
    }
};
