#pragma once

#include "dialogs/ListBoxBase.h"
#include "foundation/Estring.h"
#include "foundation/TObjectStore.h"

// A list over a store of 8-bit strings (not owned). The item count is the store's
// count at creation; a store that grows later is announced with a
// DialogEvent::kSetCount event.
class ListBoxEstring : public ListBoxBase {
public:
    ListBoxEstring(Dialog* dialog, int x, int y, int width, int height,
                   const TObjectStore<Estring>* store, int* selected, int closeCode);

    void drawItem(int row, int item, uint8_t attribute) override;

private:
    const TObjectStore<Estring>* m_store;
};
