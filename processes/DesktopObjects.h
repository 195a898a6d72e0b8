#pragma once

#include "foundation/Westring.h"

class TPanel;

// Alt-F6: launchers on the desktop for the current entry or for every
// tagged one. A dialog asks for the title (one entry) and whether the
// launcher runs in a terminal (remembered for the next time); each tagged
// entry is untagged once its launcher is written. Application thread.
class DesktopObjects {
public:
    // False when nothing was made (an empty panel, Esc).
    static bool make(TPanel& active);
    // "Desktop" under HOME of the children's environment.
    static Westring desktopDirectory();

private:
    static bool askOne(const Westring& name, bool executable, Westring& title);
    static bool askMany(int count);
    static uint8_t s_terminal;
};
