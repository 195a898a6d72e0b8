#pragma once

#include <cstdint>

// A pointer event as the key reader hands it to its caller (getKey returns
// kbPointer and fills the record).
struct MouseEvent {
    enum Kind : int32_t {
        LeftPress = 0,
        RightPress = 1,
        LeftDrag = 2,
        RightDrag = 3,
        LeftDoubleClick = 4,
        LeftRelease = 5,
        RightRelease = 6,
        Wheel = 7,
    };

    int32_t kind = 0;
    int32_t column = 0;
    int32_t row = 0;
    // Modifier bits (modShift, modCtrl, modAlt; see KeyCodes.h).
    uint16_t state = 0;
    // Kind Wheel: -1 up, +1 down.
    int16_t wheel = 0;
};
