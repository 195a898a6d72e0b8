#pragma once

#include <cstdint>

// Alt with a letter, digit or punctuation key arrives as an extended code;
// the quick search wants the character of the key.
class AltCharacters {
public:
    // The lower-case character of an Alt key code, 0 for other codes.
    static wchar_t characterOf(uint32_t code);
};
