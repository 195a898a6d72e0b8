#pragma once

#include <cstdint>

// X keysym values of the keys the key translator and the terminal's key
// encoder name (the window side reports keys as keysyms).
namespace Keysyms {

enum : uint32_t {
    XK_BackSpace = 0xFF08,
    XK_Tab = 0xFF09,
    XK_Return = 0xFF0D,
    XK_Escape = 0xFF1B,
    XK_Home = 0xFF50,
    XK_Left = 0xFF51,
    XK_Up = 0xFF52,
    XK_Right = 0xFF53,
    XK_Down = 0xFF54,
    XK_Page_Up = 0xFF55,
    XK_Page_Down = 0xFF56,
    XK_End = 0xFF57,
    XK_Insert = 0xFF63,
    XK_Delete = 0xFFFF,
    XK_ISO_Left_Tab = 0xFE20,
    XK_KP_Enter = 0xFF8D,
    XK_KP_Home = 0xFF95,
    XK_KP_Left = 0xFF96,
    XK_KP_Up = 0xFF97,
    XK_KP_Right = 0xFF98,
    XK_KP_Down = 0xFF99,
    XK_KP_Page_Up = 0xFF9A,
    XK_KP_Page_Down = 0xFF9B,
    XK_KP_End = 0xFF9C,
    XK_KP_Begin = 0xFF9D,
    XK_KP_Insert = 0xFF9E,
    XK_KP_Delete = 0xFF9F,
    XK_KP_Multiply = 0xFFAA,
    XK_KP_Add = 0xFFAB,
    XK_KP_Subtract = 0xFFAD,
    XK_KP_Decimal = 0xFFAE,
    XK_KP_0 = 0xFFB0,
    XK_F1 = 0xFFBE,
    XK_F11 = 0xFFC8,
    XK_F12 = 0xFFC9,
    XK_Shift_L = 0xFFE1,
    XK_Shift_R = 0xFFE2,
    XK_Control_L = 0xFFE3,
    XK_Control_R = 0xFFE4,
    XK_Alt_L = 0xFFE9,
    XK_Alt_R = 0xFFEA,
    XK_KP_Divide = 0xFFAF,
    XK_KP_9 = 0xFFB9,
    XK_F4 = 0xFFC1,
    XK_F10 = 0xFFC7,
    XK_Unicode = 0x01000000, // plus the code point
};

} // namespace Keysyms
