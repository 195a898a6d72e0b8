#pragma once

#include "foundation/Westring.h"

// Ejects the medium that holds a mount point, through GIO.
class MountEject {
public:
    enum Result { kNoMount, kEjected, kFailed };

    // What ejecting does; tests put their own in place. On kFailed the
    // message is GIO's text of the error.
    using Ejector = Result (*)(const Westring& mountPoint, Westring& message);
    static void setEjector(Ejector ejector);

    // Shows "Ejecting..." while the eject runs, and GIO's message in a box
    // titled "Error ejecting" when it fails. Nothing happens when GIO knows
    // no mount enclosing the path, or when Esc or Break gives up on an
    // eject that does not end.
    static Result run(const Westring& mountPoint);

    // The GIO eject: the asynchronous operation is driven on a main context
    // of this thread's own, so it completes whether or not a GTK main loop
    // runs elsewhere.
    static Result ejectWithGio(const Westring& mountPoint, Westring& message);

private:
    static Result ejectApart(const Westring& mountPoint, Westring& message);
    static void showError(const Westring& message);
};
