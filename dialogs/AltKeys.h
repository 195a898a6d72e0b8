#pragma once

#include <cstdint>

// Maps the key codes that Alt (and Alt+Shift) produce back to the character
// on the key, so that a dialog can match them against its hot keys: Alt+a ...
// Alt+z give 'a' ... 'z', Alt+1 ... Alt+0 the digits, Alt with punctuation the
// punctuation character. Codes outside the table map to themselves.
uint32_t altKeyChar(uint32_t code);
