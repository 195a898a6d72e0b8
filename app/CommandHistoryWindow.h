#pragma once

#include "foundation/Westring.h"

#include <cstdint>

class History;

// The command history window (Alt-F8): the commands, newest selected. Enter
// chooses a command to run as Enter runs the command line, Alt-Enter and
// Shift-Enter one to run as Alt-Enter does, Ctrl-Enter one to edit; Del removes the selected
// command (after asking) from the list and the history file; F7, Shift-F7 and Alt-F7 search; F1
// shows help.
class CommandHistoryWindow {
public:
    static constexpr unsigned kHelpTopic = 5;

    enum Result { kNothing = 0, kEdit = 1, kRun = 2 };

    // Returns kNothing (Esc or an empty history), kEdit or kRun with the
    // command in `command` and, for kRun, the command-line key that runs it
    // in `runKey` (kbEnter or kbAltEnter).
    static int run(History& history, Westring& command, uint32_t& runKey);

    // The index of the first command at or before `from` (towards older)
    // or after it (towards newer) that contains `text` without regard to
    // case; -1 when none does.
    static int search(History& history, const Westring& text, int from, int direction);

private:
    static uint32_t runKeyOf(uint32_t key);
    static bool askSearchText();
    static void removeSelected(History& history, int index);
};
