#pragma once

#include <cstdint>

// The 32-bit key codes that the key reader (getKey) returns and that every
// interactive loop dispatches on.
//
//   0x000000-0x00FFFF  a character (Unicode code point), or an ASCII control
//                      code: Enter 0x0D, Tab 0x09, Esc 0x1B, Ctrl+letter 0x01-0x1A
//   0x010000 + n       an extended key: n is the IBM PC scan code of the key
//                      (or of the combination, as the PC BIOS numbers them)
//   0x020000           added when Shift was held (to extended and Ctrl codes)
//   0x040000 + n       Ctrl with a digit (see kbCtrlDigit, kbCtrlKeypadDigit)
//   0x400000 + c       a grey keypad key without modifiers, c its ASCII character
//   0x010100           the modifier state changed (pseudo-code)
//   0x200000           a pointer event, details in the MouseEvent (pseudo-code)
//
// Names follow the keys: kbCtrlShiftF5 is Ctrl+Shift+F5. Codes that only some
// combinations have are listed one by one as the key table gives them.

// Modifier bits of an event's state and of the modifier-state globals.
constexpr uint32_t modShift = 1;
constexpr uint32_t modLock = 2;
constexpr uint32_t modCtrl = 4;
constexpr uint32_t modAlt = 8;
// Shift, Ctrl and Alt: the bits pointer events carry and the key table tests.
constexpr uint32_t modPointerMask = modShift | modCtrl | modAlt;

// Flags within a code.
constexpr uint32_t kbExtendedFlag = 0x10000;
constexpr uint32_t kbShiftFlag = 0x20000;
constexpr uint32_t kbCtrlDigitFlag = 0x40000;
constexpr uint32_t kbGreyFlag = 0x400000;

// Pseudo-codes.
constexpr uint32_t kbModifierChange = 0x10100;
constexpr uint32_t kbPointer = 0x200000;

// Plain keys delivered as control characters.
constexpr uint32_t kbNone = 0;
constexpr uint32_t kbTab = 0x09;
constexpr uint32_t kbCtrlEnter = 0x0A; // also Ctrl+J
constexpr uint32_t kbEnter = 0x0D;
constexpr uint32_t kbEsc = 0x1B;
constexpr uint32_t kbSpace = 0x20;
constexpr uint32_t kbCtrlBackspace = 0x7F;
constexpr uint32_t kbCtrlMinus = 0x1F;
constexpr uint32_t kbCtrlLeftBracket = 0x1B; // same value as Esc
constexpr uint32_t kbCtrlRightBracket = 0x1D;
constexpr uint32_t kbCtrlBackslash = 0x1C; // also Ctrl+#

// Ctrl+letter: 0x01 for a ... 0x1A for z; Ctrl+I and Ctrl+M have their own
// codes so they can be told from Tab and Enter.
constexpr uint32_t kbCtrl(char letter) {
    return static_cast<uint32_t>(letter >= 'a' ? letter - 'a' + 1 : letter - 'A' + 1);
}
constexpr uint32_t kbBackspace = 0x10101;
constexpr uint32_t kbCtrlI = 0x10102;
constexpr uint32_t kbCtrlM = 0x10103;
constexpr uint32_t kbCtrlShiftM = 0x30103;
constexpr uint32_t kbCtrlShiftF = 0x20006;
constexpr uint32_t kbCtrlShiftJ = 0x2000A;

// Function keys. n is 1..12.
constexpr uint32_t kbFn(int n) {
    return n <= 10 ? 0x1003A + n : 0x10085 + (n - 11);
}
constexpr uint32_t kbShiftFn(int n) {
    return n <= 10 ? 0x30053 + n : 0x30087 + (n - 11);
}
constexpr uint32_t kbCtrlFn(int n) {
    return n <= 10 ? 0x1005D + n : 0x10089 + (n - 11);
}
constexpr uint32_t kbAltFn(int n) {
    return n <= 10 ? 0x10067 + n : 0x1008B + (n - 11);
}
constexpr uint32_t kbCtrlShiftFn(int n) {
    return n <= 10 ? 0x3005D + n : 0x30089 + (n - 11);
}
constexpr uint32_t kbAltShiftFn(int n) {
    return n <= 10 ? 0x30067 + n : 0x3008B + (n - 11);
}

constexpr uint32_t kbF1 = kbFn(1), kbF2 = kbFn(2), kbF3 = kbFn(3), kbF4 = kbFn(4), kbF5 = kbFn(5),
                   kbF6 = kbFn(6), kbF7 = kbFn(7), kbF8 = kbFn(8), kbF9 = kbFn(9), kbF10 = kbFn(10),
                   kbF11 = kbFn(11), kbF12 = kbFn(12);
constexpr uint32_t kbShiftF1 = kbShiftFn(1), kbShiftF2 = kbShiftFn(2), kbShiftF3 = kbShiftFn(3),
                   kbShiftF4 = kbShiftFn(4), kbShiftF5 = kbShiftFn(5), kbShiftF6 = kbShiftFn(6),
                   kbShiftF7 = kbShiftFn(7), kbShiftF8 = kbShiftFn(8), kbShiftF9 = kbShiftFn(9),
                   kbShiftF10 = kbShiftFn(10), kbShiftF11 = kbShiftFn(11),
                   kbShiftF12 = kbShiftFn(12);
constexpr uint32_t kbCtrlF1 = kbCtrlFn(1), kbCtrlF2 = kbCtrlFn(2), kbCtrlF3 = kbCtrlFn(3),
                   kbCtrlF4 = kbCtrlFn(4), kbCtrlF5 = kbCtrlFn(5), kbCtrlF6 = kbCtrlFn(6),
                   kbCtrlF7 = kbCtrlFn(7), kbCtrlF8 = kbCtrlFn(8), kbCtrlF9 = kbCtrlFn(9),
                   kbCtrlF10 = kbCtrlFn(10), kbCtrlF11 = kbCtrlFn(11), kbCtrlF12 = kbCtrlFn(12);
constexpr uint32_t kbAltF1 = kbAltFn(1), kbAltF2 = kbAltFn(2), kbAltF3 = kbAltFn(3),
                   kbAltF4 = kbAltFn(4), kbAltF5 = kbAltFn(5), kbAltF6 = kbAltFn(6),
                   kbAltF7 = kbAltFn(7), kbAltF8 = kbAltFn(8), kbAltF9 = kbAltFn(9),
                   kbAltF10 = kbAltFn(10), kbAltF11 = kbAltFn(11), kbAltF12 = kbAltFn(12);

// Closing the window with the window manager arrives as F10.
constexpr uint32_t kbWindowClose = kbF10;

// Enter with modifiers.
constexpr uint32_t kbAltEnter = 0x1001C;
constexpr uint32_t kbCtrlShiftEnter = 0x3001C;

// Backspace and Tab with modifiers (Backspace and Ctrl+Backspace above).
constexpr uint32_t kbAltBackspace = 0x1000E;
constexpr uint32_t kbAltShiftBackspace = 0x3000E;
constexpr uint32_t kbShiftTab = 0x3000F;

// Editing and movement keys.
constexpr uint32_t kbIns = 0x10052, kbShiftIns = 0x30052, kbCtrlIns = 0x10092,
                   kbCtrlShiftIns = 0x30092;
constexpr uint32_t kbDel = 0x10053, kbShiftDel = 0x30053, kbCtrlDel = 0x10093;
constexpr uint32_t kbHome = 0x10047, kbShiftHome = 0x30047, kbCtrlHome = 0x10077,
                   kbAltHome = 0x10097, kbCtrlShiftHome = 0x30077;
constexpr uint32_t kbEnd = 0x1004F, kbShiftEnd = 0x3004F, kbCtrlEnd = 0x10075,
                   kbCtrlShiftEnd = 0x30075;
constexpr uint32_t kbPgUp = 0x10049, kbShiftPgUp = 0x30049, kbCtrlPgUp = 0x10084,
                   kbCtrlShiftPgUp = 0x30084;
constexpr uint32_t kbPgDn = 0x10051, kbShiftPgDn = 0x30051, kbCtrlPgDn = 0x10076,
                   kbCtrlShiftPgDn = 0x30076;
constexpr uint32_t kbLeft = 0x1004B, kbShiftLeft = 0x3004B, kbCtrlLeft = 0x10073,
                   kbAltLeft = 0x1009B, kbCtrlShiftLeft = 0x30073;
constexpr uint32_t kbRight = 0x1004D, kbShiftRight = 0x3004D, kbCtrlRight = 0x10074,
                   kbAltRight = 0x1009D, kbCtrlShiftRight = 0x30074;
constexpr uint32_t kbUp = 0x10048, kbShiftUp = 0x30048, kbCtrlUp = 0x1008D, kbAltUp = 0x10098;
constexpr uint32_t kbDown = 0x10050, kbShiftDown = 0x30050, kbCtrlDown = 0x10091,
                   kbAltDown = 0x100A0;

// Alt with a letter: 0x10000 plus the PC scan code of the letter
// (kbAlt('x') is 0x1002D). 0 for anything that is not a letter.
constexpr uint32_t kbAlt(char letter) {
    constexpr unsigned char scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    return letter >= 'a' && letter <= 'z'   ? kbExtendedFlag + scan[letter - 'a']
           : letter >= 'A' && letter <= 'Z' ? kbExtendedFlag + scan[letter - 'A']
                                            : 0;
}

// Alt with a digit of the main row: 1-9 give 0x10078-0x10080, 0 gives 0x10081.
constexpr uint32_t kbAltDigit(int digit) {
    return digit == 0 ? 0x10081 : 0x10077 + digit;
}

// Alt with punctuation on the main keyboard.
constexpr uint32_t kbAltMinus = 0x10082, kbAltEquals = 0x10083;
constexpr uint32_t kbAltLeftBracket = 0x1001A, kbAltRightBracket = 0x1001B;
constexpr uint32_t kbAltBackslash = 0x1002B, kbAltSemicolon = 0x10027, kbAltQuote = 0x10028;
constexpr uint32_t kbAltComma = 0x10033, kbAltPeriod = 0x10034, kbAltTilde = 0x10029;
constexpr uint32_t kbAltHash = 0x3007A;
constexpr uint32_t kbCtrlShiftQuote = 0x2001C; // also Ctrl+Shift+|

// Ctrl with a digit of the main row: 0x40000 plus the digit (Ctrl+0 is
// 0x40000), plus 0x20000 with Shift.
constexpr uint32_t kbCtrlDigit(int digit) {
    return kbCtrlDigitFlag + static_cast<uint32_t>(digit);
}
constexpr uint32_t kbCtrlShiftDigit(int digit) {
    return kbCtrlDigit(digit) + kbShiftFlag;
}
// Ctrl with a keypad digit: 0x40030 plus the digit (the ASCII digit), plus
// 0x20000 with Shift.
constexpr uint32_t kbCtrlKeypadDigit(int digit) {
    return kbCtrlDigitFlag + 0x30 + static_cast<uint32_t>(digit);
}
constexpr uint32_t kbCtrlShiftKeypadDigit(int digit) {
    return kbCtrlKeypadDigit(digit) + kbShiftFlag;
}

// Grey keypad keys.
constexpr uint32_t kbGreyPlus = kbGreyFlag + '+';
constexpr uint32_t kbGreyMinus = kbGreyFlag + '-';
constexpr uint32_t kbGreyStar = kbGreyFlag + '*';
constexpr uint32_t kbCtrlGreyPlus = 0x10090, kbAltGreyPlus = 0x1004E, kbCtrlShiftGreyPlus = 0x30090;
constexpr uint32_t kbCtrlGreyMinus = 0x1008E, kbAltGreyMinus = 0x1004A,
                   kbCtrlShiftGreyMinus = 0x3008E;

// True for codes that stand for a character the user typed (text keys and the
// input method), as opposed to control codes and extended keys.
constexpr bool isCharacterCode(uint32_t code) {
    return code >= 0x20 && code < 0x10000 && code != 0x7F;
}
