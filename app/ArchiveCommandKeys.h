#pragma once

#include "foundation/Westring.h"

#include <cstdint>

class KeyTable;
class TPanel;
class MainLoop;

// The archive variants of F5, F6 and F8 (extract, compress into, delete
// members) and Shift-F7 (compress files). Installed after the file command
// keys; outside archives F5, F6 and F8 stay the file commands. Also gives
// the archive operations the command runner they use.
class ArchiveCommandKeys {
public:
    static void install(KeyTable& keys);
    // Removes the temporary files and directories the archive operations
    // and the "!@" list files left (at exit).
    static void removeTemporaryFiles();
    // The local copy of the file under the cursor of an archive panel, for
    // F3 and F4 (put back into the archive when the panel leaves it if it
    // changed); empty when there is none (the user was told why).
    static Westring memberCopy(TPanel& panel);

private:
    static void copyOrMove(MainLoop& loop, uint32_t code);
    static void remove(MainLoop& loop, uint32_t code);
    static void compressFiles(MainLoop& loop, uint32_t code);
};
