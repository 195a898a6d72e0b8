#pragma once

#include "foundation/Westring.h"

#include <cstdint>

class KeyTable;
class MainLoop;
class TPanel;

// The ways into the viewer from the rest of the program: F3 on the current
// entry, Shift-F3 on a typed name, "$view" in command lines, and the -v
// start-up option. A viewer association or the "Viewer" setting puts an
// external program in the internal viewer's place.
class ViewerCommands {
public:
    static void install(KeyTable& keys);

    // -v: views the file (relative names from the current directory) and
    // returns the program's exit code.
    static int viewOnly(const Westring& file);
    // The internal viewer on one file, relative names taken from `base`.
    // Returns 0 or the errno value of a file that could not be opened.
    static int viewFile(const Westring& file, const Westring& base);

private:
    static void viewCurrent(MainLoop& loop, uint32_t code);
    static void viewNamed(MainLoop& loop, uint32_t code);
    // Runs the viewer association of the name or the "Viewer" setting;
    // false when both are empty (the internal viewer is the one to use).
    static bool runExternal(const Westring& name, TPanel& panel);
    static void withoutClock(MainLoop& loop, void (*view)(TPanel&), TPanel& panel);
};
