#pragma once

#include <cstdint>

class KeyTable;
class MainLoop;
class TPanel;
class Westring;

// The keys that run programs: Enter and Alt-Enter on the command line (Enter
// on an empty line acts on the entry under the cursor bar), and Alt-F3 /
// Alt-F4 for the "Viewer2" and "Editor2" commands. Also ties the command executor to the main loop, so the panels and the clock
// make way for the user screen while a command runs.
class RunCommands {
public:
    static void install(KeyTable& keys);

    // From now on every command run through the executor takes the loop's
    // panels and clock off the screen and puts them back afterwards.
    // Pre: detach() is called before the loop is destroyed.
    static void attach(MainLoop& loop);
    static void detach();

    // The panel a typed command runs for: the one whose directory the prompt
    // shows (the other panel when the active one shows directory information
    // or a tree).
    static TPanel& commandPanel(MainLoop& loop);

    // Runs the command line as Enter (separateSession false) or Alt-Enter
    // does: records it in the command history, empties the line and resets
    // its history position, runs it. A blank line runs nothing.
    static void runCommandLine(MainLoop& loop, bool separateSession);

private:
    static void enter(MainLoop& loop, uint32_t code);
    static void alternateEnter(MainLoop& loop, uint32_t code);
    static void secondViewerOrEditor(MainLoop& loop, uint32_t code);
    static void openEntry(MainLoop& loop);
    static void showUserScreen(MainLoop& loop);
    static void showPanels(MainLoop& loop);
};
