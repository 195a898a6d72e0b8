#pragma once

#include "fileops/FileDate.h"
#include "foundation/Westring.h"

class TPanel;

// File Date/Time: sets the modification time of the entry under the cursor
// or of every tagged entry; access times stay as they were.
class DateCommand {
public:
    static void run(TPanel& panel);

    // Returns 0 or errno.
    static int setModificationTime(const Westring& path, time_t when);
};
