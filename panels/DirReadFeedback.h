#pragma once

#include "foundation/Westring.h"

// What a directory read shows the user and asks of him: the progress window
// for slow reads, the Break key and the error box. The console implementation
// (ConsoleDirReadFeedback) is the normal one; tests may record instead.
class DirReadFeedback {
public:
    virtual ~DirReadFeedback() = default;

    // Shows progress on *count (read without locking) after a delay.
    virtual void start(const volatile int* count) = 0;
    virtual void stop() = 0;
    // Arms the Break key for the read, and disarms it.
    virtual void armBreak() = 0;
    virtual void disarmBreak() = 0;
    virtual bool breakRequested() = 0;
    // Reports a failing read of `path` with its error code.
    virtual void showError(const Westring& path, int code) = 0;
};

// The error text of a read: the system's error string and " (%d)".
Westring readErrorText(int code);
