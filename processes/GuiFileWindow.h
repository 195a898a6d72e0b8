#pragma once

#include "foundation/Westring.h"

class TPanel;

// Ctrl-W: the desktop's graphical file manager on a directory, in the
// background. The first of xdg-open, nautilus and dolphin found on the
// search path is used. Application thread.
class GuiFileWindow {
public:
    // The command line for the directory, or empty when no file manager is
    // found.
    static Westring command(const Westring& directory);
    // False when no file manager was found.
    static bool open(TPanel& active);
};
