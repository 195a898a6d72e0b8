#pragma once

#include <cstdint>

class KeyTable;
class MainLoop;

// F5 to F8 with and without Shift: copy, move, make directory and delete on
// the active panel's entries.
class FileCommandKeys {
public:
    static void install(KeyTable& keys);

private:
    static void run(MainLoop& loop, uint32_t code);
};
