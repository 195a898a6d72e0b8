#pragma once

#include <vector>

#include "foundation/Westring.h"

// Button sets of messageBox (flags & 15) and the colour flag.
enum MessageBoxFlags : int {
    mbOk = 0,                       // "OK"
    mbOkCancel = 1,                 // "OK", "Cancel"
    mbOkCancelSkipAllNone = 2,      // "OK", "Cancel", "Skip", "All", "None"
    mbRetrySkipCancel = 3,          // "Retry", "Skip", "Cancel"
    mbOkCancelSkipAllNoneOlder = 4, // as 2, plus "All Older"
    mbNoButtons = 5,                // Esc or Enter end the box
    mbMessage = 16,                 // "Messages" colour instead of "Errors"
};

// Answers: 'y' OK (and Enter), 27 Cancel or Esc, 's' Skip, 'a' All, 'e' None,
// 'd' All Older, 'r' Retry.
enum MessageBoxAnswer : int {
    mbYes = 'y',
    mbCancel = 27,
    mbSkip = 's',
    mbAll = 'a',
    mbNone = 'e',
    mbAllOlder = 'd',
    mbRetry = 'r',
};

// Shows text (split into lines that fit the screen) and an optional subject
// (a path, shortened to fit) in a box centred one third down the screen, and
// waits for an answer. subject may be null or empty.
int messageBox(const wchar_t* text, const wchar_t* subject = nullptr, int flags = mbOk);
int messageBox(const Westring& text, const Westring& subject, int flags = mbOk);

// The lines a message text is shown in on a screen `columns` wide with room
// for `maxLines` lines: split at line ends, and where a line is columns - 7
// or more characters long, at the last space before column columns - 8 (or at
// that column when the line has no space there). Lines beyond maxLines are
// dropped and the last line kept ends with the cut mark.
std::vector<Westring> messageLines(const Westring& text, int columns, int maxLines);
