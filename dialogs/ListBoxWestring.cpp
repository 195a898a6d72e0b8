#include "dialogs/ListBoxWestring.h"

ListBoxWestring::ListBoxWestring(Dialog* dialog, int x, int y, int width, int height,
                                 const TObjectStore<Westring>* store, int* selected, int closeCode)
    : ListBoxBase(dialog, x, y, width, height, store->count(), selected, closeCode),
      m_store(store) {}

void ListBoxWestring::drawItem(int row, int item, uint8_t attribute) {
    // Rows past the list, or past a count announced ahead of the store, are
    // blank.
    const bool present = item < itemCount() && item < m_store->count();
    drawText(row, present ? *m_store->peek(item) : Westring(), attribute);
}
