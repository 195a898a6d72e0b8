#pragma once

#include "foundation/Westring.h"

// File names and paths put into a shell command line are outside input: a
// name such as "a;touch x" or "$(touch x)" must reach the program as one
// word and run nothing else. Every such text is quoted completely.
class ShellQuote {
public:
    // The text in single quotes, each "'" written as '\''.
    static Westring quote(const Westring& text);
    // A name as a program argument: "./" in front of one that starts with
    // "-", which a program would otherwise read as an option.
    static Westring asArgument(const Westring& name);
};
