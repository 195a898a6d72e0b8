#pragma once

#include "foundation/Westring.h"

// File names and paths put into the command line are outside input: a name
// holding a space, ";" or "$" would otherwise change what the line does.
// Unlike ShellQuote, which quotes every name it puts into a command, a name
// the user sees in the line stays as it is when a shell takes it literally.
class ShellWord {
public:
    // The text as it is when it holds only characters a shell takes
    // literally, else ShellQuote's form; "./" comes first when it starts
    // with "-".
    static Westring quote(const Westring& text);
    static bool isPlain(wchar_t c);
};
