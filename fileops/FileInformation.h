#pragma once

#include "foundation/Westring.h"

#include <utility>
#include <vector>

class TPanel;

// Ctrl-I: the details of the entry under the cursor in a "File Information"
// window, closed by any key.
class FileInformation {
public:
    using Rows = std::vector<std::pair<Westring, Westring>>;

    static void show(TPanel& panel);
    // Label and value rows for a path; an error row when it cannot be read.
    static Rows rowsFor(const Westring& path);

private:
    static Westring timeText(long seconds);
    static Westring typeText(unsigned mode);
    static Westring modeText(unsigned mode);
    static Westring targetText(const Westring& path);
};
