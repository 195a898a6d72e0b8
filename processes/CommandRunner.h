#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

// The one way the program starts external programs. A command line runs
//   - on the user screen, in a pseudo-terminal, waited for (text programs,
//     lines starting with "#", programs that are not found: the shell then
//     reports them);
//   - detached, not waited for (lines ending in "&", programs that need an
//     X display);
//   - internally ("$view file", "$edit file"): see InternalFileTools.
// Every child runs "$SHELL -c line" (/bin/sh when SHELL is unset) with the
// environment of ChildEnvironment. Application thread.
class CommandRunner {
public:
    struct Parsed {
        Westring line;      // without "#" and "&", trimmed
        Westring program;   // up to the first blank or "|"
        Westring arguments; // the rest, trimmed
        bool forceTerminal = false;
        bool background = false;
    };
    static Parsed parse(const Westring& commandLine);

    // The exit code (0-255); -1 when the child ended by a signal or could not
    // be started; 0 for detached runs; what the viewer or editor returned.
    static int run(const Westring& commandLine);
    // In a pseudo-terminal of the console's size, its output on the user
    // screen, keys going to it; returns when it has ended.
    static int runInTerminal(const Estring& commandLine);
    // Starts the line and returns 0 at once (-1 when fork fails). The child
    // is reparented to init, so it never becomes a zombie of ours.
    static int runDetached(const Estring& commandLine);

private:
    static bool runInternal(const Parsed& parsed, int& result);
};
