#pragma once

#include <cstdint>

class KeyTable;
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

private:
    static void copyOrMove(MainLoop& loop, uint32_t code);
    static void remove(MainLoop& loop, uint32_t code);
    static void compressFiles(MainLoop& loop, uint32_t code);
};
