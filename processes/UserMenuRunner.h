#pragma once

#include "foundation/Westring.h"

#include <functional>

struct MenuEntry;
class TPanel;

// Runs the command lines of a chosen user menu entry for the active panel,
// in order:
//   - a line using the per-file macro (!t) runs once for every tagged entry
//     in panel order, that entry's name standing for !t; other lines run
//     once for the current entry;
//   - a line that expands to "cd DIR" runs nothing: DIR (relative to the
//     working directory) becomes the working directory of the lines after
//     it and, at the end, the panel's directory;
//   - every other line goes to the command-line executor; a non-zero
//     result ends the repetitions of that line only.
// An !i prompt is asked once per line, before its repetitions; Esc there
// cancels the rest of the entry. Application thread.
class UserMenuRunner {
public:
    using Ask = std::function<bool(const Westring& prompt, Westring& answer)>;

    // `ask` null: UserMenuWindow::ask. Returns 0, or ECANCELED when the user
    // cancelled.
    static int run(const MenuEntry& entry, TPanel& active, const Ask& ask = nullptr);

    // A word as the shell reads it: quotes and backslashes removed. `quoted`
    // tells whether the word held any quoting.
    static Westring unquote(const Westring& word, bool& quoted);
};
