#pragma once

class TPanel;

// Ctrl-Q and F3 on a directory: the total size of the tagged directories
// (links left out) or, with nothing tagged, of the directory under the
// cursor. Each total becomes the entry's size and is kept in the tree.
// Application thread.
class DirectorySize {
public:
    // `silent`: never pause on the final counts. False when nothing applied.
    static bool run(TPanel& panel, bool silent = false);

private:
    // Esc (the key is taken from the queue) or the Break key.
    static bool consoleStop();
    static void afterwards(TPanel& panel);
};
