#pragma once

#include "foundation/Westring.h"

class TPanel;

// The main loop's entries to running things. Each runs on the application
// thread, through the command-line executor, for the active panel.
class CommandActions {
public:
    // How a command line is run: as it is (Enter), or in a separate terminal
    // session through the "Background" template (Alt-Enter; also the
    // history window's Alt-Enter and Shift-Enter).
    enum RunMode { kRunHere = 0, kRunSeparateSession = 1 };

    // Enter (or Alt-Enter) with a non-empty command line. Returns the result
    // of the executor.
    static int runCommandLine(const Westring& line, TPanel& active, RunMode mode = kRunHere);

    // Enter on a file: its association, else the file itself when it is
    // executable (any execute bit). False when nothing was run (a directory,
    // "..", or a file with neither); result (may be null) gets the
    // executor's result.
    static bool openEntry(TPanel& active, int* result = nullptr);
    // The command line Enter on the current entry would run; empty when none.
    static Westring entryCommand(TPanel& active);

    // Shift-F1: the manual (the HTML file at manualPath) in the first
    // browser found on the PATH ("x-www-browser", "firefox",
    // "mozilla-firefox"), else with "xdg-open", detached. False when none
    // of them is found.
    static bool openManual(TPanel& active, const Westring& manualPath);
    // The command line that opens the manual; empty when no browser is found.
    static Westring manualCommand(const Westring& manualPath);
    // A "file://" URL for an absolute path, with every byte outside the
    // unreserved characters and "/" percent-encoded.
    static Westring fileUrl(const Westring& path);

    // Alt-F3 / Alt-F4: the current file with the "Viewer2" / "Editor2"
    // command. False when there is no file under the cursor.
    static bool viewWithViewer2(TPanel& active);
    static bool editWithEditor2(TPanel& active);

    // Runs a command template (a viewer or editor association, or the
    // "Viewer"/"Editor" setting) on the current entry: the template expanded
    // in association mode, so the quoted name ends it when it has no macro.
    static int runTemplate(const Westring& templateText, TPanel& active);

    // The command line for a new terminal window: the first "!" of the
    // "Background" setting replaced by the command, or a blank and the
    // command appended when there is none.
    static Westring separateSession(const Westring& command);
    static Westring separateSession(const Westring& backgroundTemplate, const Westring& command);
};
