#include "dialogs/ListBoxEstring.h"

ListBoxEstring::ListBoxEstring(Dialog* dialog, int x, int y, int width, int height,
                               const TObjectStore<Estring>* store, int* selected, int closeCode)
    : ListBoxBase(dialog, x, y, width, height, store->count(), selected, closeCode),
      m_store(store) {}

void ListBoxEstring::drawItem(int row, int item, uint8_t attribute) {
    // Rows past the store (or past a count announced ahead of the store) are blank.
    if (item >= m_store->count()) item = itemCount();
    draw8(row, item < itemCount() ? m_store->peek(item)->c_str() : "", attribute);
}
