#pragma once

#include "foundation/Westring.h"

// The message box for a failed file step: a fixed text chosen by the error,
// the source or the destination name under it, and either Retry, Skip and
// Cancel or a plain acknowledgement.
class FileErrorBox {
public:
    // The text shown for an errno value, and whether the box offers Retry
    // and names the destination rather than the source.
    static Westring textFor(int error);
    static bool offersRetry(int error);
    static bool namesDestination(int error);

    // Shows the box; returns 'r' for Retry, 27 for Cancel or Esc, and 's'
    // for anything else (skip the entry).
    static int show(int error, const Westring& source, const Westring& destination);
};
