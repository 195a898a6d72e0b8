#pragma once

#include "foundation/Westring.h"

class HelpFile;

// The in-program help: the help text loaded once at start-up and the F1
// command every part of the program calls with its topic number. The text
// stays in memory for the life of the process. Application thread.
class Help {
public:
    // The help text of the process (empty until loadHelp succeeds).
    static HelpFile& file();

    // Reads the help file named by the program file locator. Returns 0 or an
    // errno value; a missing file leaves the help unloaded.
    static int loadHelp();
    static int loadHelp(const Westring& path);

    // Shows the topic in the help window until Esc; without loaded help,
    // says "Help not loaded".
    static void showHelp(unsigned topic);
};
