#pragma once

#include "foundation/Westring.h"

// Tells programs that need an X display (they are started detached) from
// text programs (run on the user screen): a dynamically linked executable
// whose library list holds the X11 client library.
//
// The dynamic loader is run directly (fork and exec, no shell), so a file
// name can never become a command.
class GuiProgramTest {
public:
    static bool isGuiProgram(const Westring& path);
    // The platform's dynamic loader; empty when none is known here.
    static const char* loaderPath();
};
