#pragma once

#include "foundation/Westring.h"

#include <cstdint>

class KeyTable;
class MainLoop;

// File find from the panels: Alt-F7 opens the find dialog empty,
// Alt-Shift-F7 with the results of the last search. Results are viewed and
// edited with the same external commands as panel files (the associations,
// "Viewer", "Viewer2", "Editor", "Editor2") when those are set.
class FindCommands {
public:
    static void install(KeyTable& keys);

private:
    static void find(MainLoop& loop, uint32_t code);
    static bool viewExternally(const Westring& path, bool alternate);
    static bool editExternally(const Westring& path, bool alternate);
    static bool runOn(const Westring& command, const Westring& path);
};
