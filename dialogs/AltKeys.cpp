/*
 * Turns Alt key codes back into characters by three checks in turn: letters by their table
 * position, digits by range, punctuation by table lookup. The first match wins, and an unmatched
 * code is returned as it came.
 */
#include "dialogs/AltKeys.h"

#include <iterator>

namespace {

struct AltKey {
    uint32_t code;
    char ch;
};

// PC scan codes of the letter keys, in the order of the alphabet.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

constexpr AltKey kPunctuation[] = {
    {0x10033, ','}, {0x10034, '.'}, {0x10027, ';'}, {0x10028, '\''}, {0x1001A, '['},
    {0x1001B, ']'}, {0x10082, '-'}, {0x10083, '='}, {0x1002B, '\\'}, {0x10029, '`'},
    {0x30082, '_'}, {0x30083, '+'}, {0x30078, '!'}, {0x30079, '@'},  {0x3007A, '#'},
    {0x3007B, '$'}, {0x3007C, '%'}, {0x3007D, '^'}, {0x3007E, '&'},  {0x30080, '('},
    {0x30081, ')'}, {0x3001A, '{'}, {0x3001B, '}'}, {0x30028, '"'},
};

} // namespace

uint32_t altKeyChar(uint32_t code) {
    // A letter's code is 0x10000 plus the table entry, and the entry's index gives the letter:
    // index 0 yields 'a', index 25 'z'.
    for (int i = 0; i < 26; ++i)
        if (code == 0x10000u + kLetterScan[i]) return 'a' + i;
    // Alt+1 ... Alt+9 are 0x10078 ... 0x10080, Alt+0 is 0x10081.
    if (code >= 0x10078 && code <= 0x10080) return '1' + (code - 0x10078);
    // Checked apart from the range because 0 comes after 9 here.
    if (code == 0x10081) return '0';
    for (const AltKey& k : kPunctuation)
        if (k.code == code) return static_cast<unsigned char>(k.ch);
    return code;
}
