#pragma once

#include "foundation/Westring.h"

class MainLoop;
class TPanel;

// Ctrl-Shift-F5: symbolic links to the tagged entries (in a directory the
// user names) or to the entry under the cursor (under a name the user
// gives). File-list panels outside archives only.
class SymlinkCommand {
public:
    static void run(MainLoop& loop);

    // Creates a link named destination + "/" + name to each tagged entry of
    // the panel, untagging each one done; stops at the first failure and
    // returns its errno (0 when all were made). `failedName` gets the link
    // that failed.
    static int linkTagged(TPanel& panel, const Westring& destination, Westring& failedName);
    // The destination field's other form (Alt-D, F5, F6): a full path
    // becomes its last component, a bare name gets `directory` in front.
    static Westring toggleForm(const Westring& field, const Westring& directory);

private:
    static bool askDestination(const Westring& prompt, Westring& field, bool mustBeDirectory,
                               const Westring& directory);
};
