#pragma once

#include "foundation/Westring.h"

class CConsole;

// The three forms of the window title: the program's name and version, a
// text after "Varnel: ", or nothing at all (at exit).
class WindowTitle {
public:
    static const char* version();
    // "Varnel V" followed by the version.
    static Westring programTitle();
    static void setProgram(CConsole& console);
    static void setText(CConsole& console, const Westring& text);
    static void setEmpty(CConsole& console);
};
