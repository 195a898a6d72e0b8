#pragma once

#include <cwctype>

// Characters that make up words for whole-word searches: ASCII letters,
// digits and the underscore, and the letters and digits beyond Latin-1's
// symbols. Nothing below "0" is a word character.
inline bool isWordCharacter(int c) {
    if (c < L'0') return false;
    if ((c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_')
        return true;
    return c >= 0xC0 && std::iswalnum(static_cast<wint_t>(c));
}
