#include "editor/WordChars.h"

#include <cwctype>

namespace VNEditor {

namespace {

// Inclusive ranges in ascending order, ended by 0. Above Latin-1 the
// library's character classes decide.
const wchar_t kRanges[] = {L'0', L'9', L'A', L'Z', L'_', L'_', L'a', L'z', 0xAF, 0xAF,
                           0xB5, 0xB5, 0xC0, 0xD6, 0xD8, 0xF6, 0xF8, 0xFF, 0};

} // namespace

bool WordChars::isWordChar(wchar_t c) {
    if (c < L'0') return false;
    if (c <= 0xFF) {
        for (const wchar_t* r = kRanges; *r; r += 2)
            if (c >= r[0] && c <= r[1]) return true;
        return false;
    }
    return c <= 0xFFEE &&
           (std::iswalpha(static_cast<wint_t>(c)) || std::iswdigit(static_cast<wint_t>(c)));
}

} // namespace VNEditor
