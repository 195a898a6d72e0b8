#pragma once

#include "console/Win.h"

// The small "Scanning directories" window of a full tree scan, with the
// number of directories found. It also answers whether the user pressed Esc
// or Break. Application thread.
class TreeScanWindow {
public:
    TreeScanWindow();
    ~TreeScanWindow();

    // Shows the count; true when the scan is to stop.
    bool update(int found);

private:
    Win m_window;
};
