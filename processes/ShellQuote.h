#pragma once

#include "foundation/Westring.h"

// File names and paths put into a shell command line are outside input: a
// name such as "a;touch x" or "$(touch x)" must reach the program as one
// word and run nothing else. Every such text is quoted completely.
class ShellQuote {
public:
    // The text in single quotes, each "'" written as '\''.
    static Westring quote(const Westring& text);
    // The quoted text for a place in a command template: `quoteChar` is the
    // quote open at that place in the template (0, '"' or '\''); the open
    // quote is closed around the inserted word and opened again.
    static Westring quoteInside(const Westring& text, wchar_t quoteChar);
};
