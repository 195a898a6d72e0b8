#pragma once

#include "foundation/Westring.h"

#include <cstdint>

// The files the viewer can step through with Alt-Up and Alt-Down: a panel's
// entries, or file find's results.
class ViewerFileList {
public:
    virtual ~ViewerFileList() = default;

    // The full path of the current file.
    virtual Westring currentPath() const = 0;
    // Where to open the current file (-1: where it was left last time).
    virtual int64_t startOffset() const { return -1; }
    // Makes the previous (-1) or next (+1) file current, skipping
    // directories; false, with nothing changed, when there is none.
    virtual bool step(int direction) = 0;
    // The viewer was left on the current file.
    virtual void finished() {}
};
