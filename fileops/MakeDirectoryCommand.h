#pragma once

#include "foundation/Westring.h"

class TPanel;

// The make directory command (F7): asks for a name, creates one directory
// in the panel's directory and puts the cursor on it.
class MakeDirectoryCommand {
public:
    // Returns 0 when the directory was made, 27 when the user gave up, or
    // the error that stopped it.
    static int run(TPanel& panel);
    // Creates base/name (one level, mode 0777 less the umask), showing
    // "Directory already exists" or "File already exists named" for an
    // existing name and the error box for other failures.
    static int create(const Westring& base, const Westring& name);
};
