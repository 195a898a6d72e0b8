/*
 * Draws each row of a list box from a caller-owned array of 8-bit zero-terminated texts, indexed
 * by item number.
 */
#include "dialogs/ListBoxString.h"

ListBoxString::ListBoxString(Dialog* dialog, int x, int y, int width, int height,
                             const char* const* items, int count, int* selected, int closeCode)
    : ListBoxBase(dialog, x, y, width, height, count, selected, closeCode), m_items(items) {}

void ListBoxString::drawItem(int row, int item, uint8_t attribute) {
    // Rows at or past the count are drawn blank rather than read from the array.
    draw8(row, item < itemCount() ? m_items[item] : "", attribute);
}
