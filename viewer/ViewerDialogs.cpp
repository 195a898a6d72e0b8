/*
 * Runs the viewer's small modal dialogs on local copies of the caller's values. A dialog the user
 * leaves without accepting changes nothing; the copies are written back only when Dialog::run
 * returns 13. search edits a SearchSettings, gotoLine an int and codePageList a UTF-8 list edited
 * as wide text. gotoOffset edits a hexadecimal text that parseHexadecimal turns into an offset.
 */
#include "viewer/ViewerDialogs.h"

#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "viewer/SearchSettings.h"

#include <cstdint>
#include <cwctype>

bool ViewerDialogs::search(SearchSettings& search) {
    Westring text = search.text;
    // The check boxes write through uint8_t pointers, so the flags are copied into bytes here and
    // stored back only on acceptance.
    uint8_t caseSensitive = search.caseSensitive, reverse = search.reverse,
            wholeWord = search.wholeWord;
    {
        // The inner block ends the dialog's lifetime before the settings are written back.
        Dialog dialog(-1, -2, 65, 7, colours[ccMessages]);
        dialog.writeText(1, 0, Westring(L"Search for:"), dialog.colour(0));
        dialog.addStringField(13, 0, 1, &text, 40, 255, kSearchHistory);
        dialog.addCheckBox(1, 2, 1, &caseSensitive, "_Case Sensitive", true);
        dialog.addCheckBox(24, 2, 0, &reverse, "_Reverse", true);
        dialog.addCheckBox(41, 2, 0, &wholeWord, "_Whole Word", true);
        dialog.addOkCancel(-1, 4, 1);
        // Any result other than 13 returns false and leaves search untouched.
        if (dialog.run() != 13) return false;
    }
    search.text = text;
    search.caseSensitive = caseSensitive;
    search.reverse = reverse;
    search.wholeWord = wholeWord;
    return true;
}

bool ViewerDialogs::gotoLine(int& line) {
    // The field edits a copy, so line changes only when the dialog is accepted.
    int value = line;
    Dialog dialog(-1, -2, 32, 3, colours[ccMessages]);
    dialog.writeCentred(-1, Westring(L" Goto Line "));
    dialog.writeText(1, 0, Westring(L"Line to go to:"), dialog.colour(0));
    dialog.addIntegerField(16, 0, 1, &value, 12, true, 13);
    if (dialog.run() != 13) return false;
    line = value;
    return true;
}

// Reads hexadecimal digits from the start of text and stops at the first non-digit, so "1fz" gives
// 31, and "" or "z1" gives 0.
int64_t ViewerDialogs::parseHexadecimal(const Westring& text) {
    int64_t value = 0;
    for (int i = 0; i < text.length() && std::iswxdigit(static_cast<wint_t>(text[i])); ++i) {
        const wchar_t c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i])));
        // If value exceeds INT64_MAX >> 4, then value * 16 would overflow, so the result saturates
        // at INT64_MAX. The largest allowed value times 16 plus 15 is exactly INT64_MAX.
        if (value > (INT64_MAX >> 4)) return INT64_MAX;
        // After towlower, 'C' becomes 'c', and 'c' - 'a' + 10 gives 12.
        value = value * 16 + (c <= L'9' ? c - L'0' : c - L'a' + 10);
    }
    return value;
}

bool ViewerDialogs::gotoOffset(int64_t& offset) {
    Westring text;
    Dialog dialog(-1, -2, 40, 3, colours[ccMessages]);
    dialog.writeCentred(-1, Westring(L" Goto Offset "));
    dialog.writeText(1, 0, Westring(L"Offset to go to: 0x"), dialog.colour(0));
    dialog.addStringField(20, 0, 1, &text, 16, 16, 13);
    if (dialog.run() != 13) return false;
    // Whatever follows the leading hex digits is ignored, and an empty entry goes to offset 0.
    offset = parseHexadecimal(text);
    return true;
}

bool ViewerDialogs::codePageList(Estring& list) {
    // The field edits a Westring, so the UTF-8 list round-trips through wide text, and list is
    // rewritten only on acceptance.
    Westring text = Westring::fromUtf8(list);
    {
        Dialog dialog(-1, -2, 32, 5, colours[ccMessages]);
        dialog.writeCentred(-1, Westring(L" Code Page Translation "));
        dialog.writeText(1, 0, Westring(L"Code Page List:"), dialog.colour(0));
        dialog.addStringField(17, 0, 1, &text, 12, 255, 13);
        dialog.addOkCancel(-1, 2, 1);
        if (dialog.run() != 13) return false;
    }
    list = text.toUtf8();
    return true;
}
