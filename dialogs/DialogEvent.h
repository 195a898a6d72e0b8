#pragma once

#include <cstdint>

// One input event as dialog controls see it. Pointer positions are console
// cells until Dialog::run makes them relative to the dialog's inside.
struct DialogEvent {
    enum Kind {
        kKey = 1,
        kLeftPress = 2,
        kDoubleClick = 3,
        kLeftRelease = 4,
        kLeftDrag = 5,
        kRightPress = 6,
        kRightRelease = 7,
        kWheel = 8,
        // Sent by other code (Dialog::sendEvent), never read from the console.
        kSetCount = 10,
        kRefresh = 11,
        // The time-out passed without input.
        kNothing = 12,
    };

    int kind = kNothing;
    // Key code; for kWheel -1 or +1; for kSetCount the new item count.
    uint32_t code = 0;
    int column = 0;
    int row = 0;

    bool isPointer() const { return kind >= kLeftPress && kind <= kWheel; }

    // Reads the next event from the console with a time-out in milliseconds
    // (negative: no limit). Modifier-change codes, right drags and pointer
    // events the key reader cannot describe are skipped without shortening
    // the time-out; kNothing means the time-out passed.
    static DialogEvent read(int timeout);

    // Called when a modifier key goes down or up while a dialog waits (the
    // program's key labels follow it); null: nothing. Application thread.
    static void (*modifiersChanged)();
};
