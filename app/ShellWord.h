#pragma once

#include "foundation/Westring.h"

// File names and paths put into the command line are outside input: a name
// holding a space, ";" or "$" would otherwise change what the line does.
class ShellWord {
public:
    // The text as it is when it holds only characters a shell takes
    // literally, else in single quotes with each "'" written as '\''.
    static Westring quote(const Westring& text);
    static bool isPlain(wchar_t c);
};
