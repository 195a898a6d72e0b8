#pragma once

#include <cstdint>

class KeyTable;
class MainLoop;

// Ctrl-K compare, and the commands on the details of files: Ctrl-A
// attributes, Ctrl-C name case, Ctrl-I file information and File
// Date/Time. Also lets a directory read redraw the information panel
// across from it (Ctrl-L itself is a panel key).
class FileDetailCommands {
public:
    static void install(KeyTable& keys);

private:
    static void compare(MainLoop& loop, uint32_t code);
    static void fileCommand(MainLoop& loop, uint32_t code);
};
