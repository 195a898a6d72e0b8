#pragma once

#include "foundation/Westring.h"

#include <functional>

class TPanel;

// Runs one command line for a panel: the internal commands cd, vcd and set,
// and everything else through CommandRunner on the user screen, in the
// panel's directory. Typed command lines, associations, user menu lines and
// archivers all come through here. Application thread.
class CommandExecutor {
public:
    enum Flags { kExtraLineFeed = 1, kKeepDirectory = 8 };

    // What the main loop does around a run: take the panels (and the clock)
    // off the screen and put them back, and the program's own window title.
    // Each gets the panel the command runs for. Defaults: hide and show the
    // windows of that panel and the other one; the title "Varnel".
    struct Hooks {
        std::function<void(TPanel&)> showUserScreen;
        std::function<void(TPanel&)> showPanels;
        std::function<Westring()> programTitle;
    };
    static void setHooks(Hooks hooks);

    // The result of the run; 0 for cd, vcd and set; -1 when the panel's
    // directory cannot be entered or an internal command failed.
    static int execute(const Westring& line, TPanel& panel, const Westring& prompt, int flags);

    // The command line's prompt for the active panel: its path (the other
    // panel's when the active one shows directory information), only the
    // first two characters when "PathPrompt" is off, shortened to half the
    // screen width minus 1, followed by ">".
    static Westring prompt(const TPanel& active, int columns);
    // Where commands for the panel run: its directory, or in an archive
    // panel the directory that holds the archive file.
    static Westring workingDirectory(const TPanel& panel);

    // cd: the argument (quotes removed, "~" and "$NAME" expanded) taken
    // relative to the panel's directory. 0 or the error (shown to the user).
    static int changeDirectory(TPanel& panel, const Westring& argument);
    // The directory a cd argument (quotes already removed) names, taken
    // relative to `base`; "~" and "$NAME" are expanded when `expand` is set.
    // 0 or the error, which the user has been shown.
    static int resolveDirectory(const Westring& base, const Westring& argument, bool expand,
                                Westring& target);
    // The line is the internal cd: "cd" alone, or followed by a blank or ".".
    static bool isCd(const Westring& line);

private:
    static bool isVcd(const Westring& line);
    static bool isSet(const Westring& line);
    static int set(const Westring& line);
    static int vcd(const Westring& line, TPanel& panel);
    static int runOnUserScreen(const Westring& line, TPanel& panel, const Westring& prompt,
                               int flags);
};
