#pragma once

#include "foundation/Westring.h"

class TPanel;

// The delete command (F8) with its chain of confirmations, and the deletion
// of one named file (Shift-F8).
class DeleteCommand {
public:
    // "Confirmations" bits.
    enum : int { kNoFirstConfirmation = 1, kNoSecondConfirmation = 2 };

    // Deletes the tagged entries of the panel, or the one under the cursor;
    // both panels are re-read afterwards. Returns 0 when it ran, 27 when the
    // user declined.
    static int run(TPanel& panel, TPanel& other);
    // Asks for a name ("Delete the file:", relative to the panel's
    // directory) and deletes that file or directory tree.
    static int runNamed(TPanel& panel, TPanel& other);

    // "You have selected 3 files".
    static Westring selectedText(int count);

private:
    static bool confirm(TPanel& panel, int& policy);
    static bool confirmSecond(const TPanel& panel);
    static void deleteEntries(TPanel& panel, int policy);
};
