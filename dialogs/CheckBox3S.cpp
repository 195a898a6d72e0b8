/*
 * Picks the mark for the three-state box; any value above 1 shows X.
 */
#include "dialogs/CheckBox3S.h"

wchar_t CheckBox3S::mark() const {
    switch (*m_flag) {
    case 0:
        return L' ';
    case 1:
        return 0x00B7;
    default:
        return L'X';
    }
}
