#include "dialogs/ListBoxEstring.h"

ListBoxEstring::ListBoxEstring(Dialog* dialog, int x, int y, int width, int height,
                               const TObjectStore<Estring>* store, int* selected, int closeCode)
    : ListBoxBase(dialog, x, y, width, height, store->count(), selected, closeCode),
      m_store(store) {}

void ListBoxEstring::drawItem(int row, int item, uint8_t attribute) {
    // Rows past the list, or past a count announced ahead of the store, are
    // blank.
    const bool present = item < itemCount() && item < m_store->count();
    draw8(row, present ? m_store->peek(item)->c_str() : "", attribute);
}
