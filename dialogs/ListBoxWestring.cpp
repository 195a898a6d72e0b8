#include "dialogs/ListBoxWestring.h"

ListBoxWestring::ListBoxWestring(Dialog* dialog, int x, int y, int width, int height,
                                 const TObjectStore<Westring>* store, int* selected, int closeCode)
    : ListBoxBase(dialog, x, y, width, height, store->count(), selected, closeCode),
      m_store(store) {}

void ListBoxWestring::drawItem(int row, int item, uint8_t attribute) {
    // Rows past the store (or past a count announced ahead of the store) are blank.
    if (item >= m_store->count()) item = itemCount();
    drawText(row, item < itemCount() ? *m_store->peek(item) : Westring(), attribute);
}
