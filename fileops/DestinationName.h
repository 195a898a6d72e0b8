#pragma once

#include "foundation/Westring.h"

// Where one entry of a copy or move goes, given the destination the user typed.
class DestinationName {
public:
    static constexpr int kMaxLength = 2048;

    static bool hasWildcards(const Westring& text);
    // Applies a rename pattern ("*.bak", "a?c") to a name: "*" copies the
    // name up to its next "." or its end, "?" copies one character if any is
    // left, "." skips the name to past its next "." and writes ".", any other
    // character is written in place of one character of the name
    // ("a?c" turns "xyz" into "ayc").
    static Westring applyPattern(const Westring& pattern, const Westring& name);
    // The destination path of an entry named `name` whose full path is
    // `sourcePath`: a pattern in the last component renames it; a destination
    // ending in "/" or naming an existing directory (other than the source
    // itself) receives it under its own name; anything else is the new name.
    static Westring forEntry(const Westring& destination, const Westring& name,
                             const Westring& sourcePath);
};
