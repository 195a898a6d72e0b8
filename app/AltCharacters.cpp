/*
 * Maps an Alt key code back to its character by comparing it with the Alt code of each letter a to
 * z and each digit, then with a fixed set of punctuation codes; a code matching none of them gives
 * 0.
 */
#include "app/AltCharacters.h"

#include "console/KeyCodes.h"

wchar_t AltCharacters::characterOf(uint32_t code) {
    for (char c = 'a'; c <= 'z'; ++c)
        if (kbAlt(c) == code) return static_cast<wchar_t>(c);
    for (int digit = 0; digit <= 9; ++digit)
        if (kbAltDigit(digit) == code) return static_cast<wchar_t>(L'0' + digit);
    // Case labels must be constant expressions, so the punctuation codes are tested in a switch
    // rather than in loops.
    switch (code) {
    case kbAltMinus:
        return L'-';
    case kbAltEquals:
        return L'=';
    case kbAltLeftBracket:
        return L'[';
    case kbAltRightBracket:
        return L']';
    case kbAltSemicolon:
        return L';';
    case kbAltQuote:
        return L'\'';
    case kbAltComma:
        return L',';
    case kbAltPeriod:
        return L'.';
    case kbAltTilde:
        return L'`';
    default:
        return 0;
    }
}
