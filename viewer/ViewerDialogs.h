#pragma once

#include "foundation/Estring.h"
#include "foundation/Westring.h"

#include <cstdint>

struct SearchSettings;

// The small dialogs of the viewer. Each returns true when the user accepted
// it (Enter), false for Esc; the caller's values change only on Enter.
class ViewerDialogs {
public:
    // The input history list of search texts.
    static constexpr int kSearchHistory = 3;

    // "Search for:" with Case Sensitive, Reverse and Whole Word.
    static bool search(SearchSettings& search);
    // " Goto Line ": the line number typed.
    static bool gotoLine(int& line);
    // " Goto Offset ": the hexadecimal offset typed (digits up to the first
    // character that is not one).
    static bool gotoOffset(int64_t& offset);
    static int64_t parseHexadecimal(const Westring& text);
    // " Code Page Translation ": edits the list of code pages.
    static bool codePageList(Estring& list);
};
