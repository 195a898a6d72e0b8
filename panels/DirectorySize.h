#pragma once

class TPanel;

// Ctrl-Q and F3 on a directory: the total size of the tagged directories
// (links left out) or, with nothing tagged, of the directory under the
// cursor. Each total becomes the entry's size and is kept in the tree.
// Application thread.
class DirectorySize {
public:
    // Polled during the walk; true stops it. The console's Esc check and
    // the Break key by default; scripted runs set their own.
    using StopCheck = bool (*)();
    static void setStopCheck(StopCheck check);

    // `silent`: never pause on the final counts. False when nothing applied.
    static bool run(TPanel& panel, bool silent = false);

private:
    static bool consoleStop();
    static void afterwards(TPanel& panel);
};
