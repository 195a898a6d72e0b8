#pragma once

#include "dialogs/ListBoxBase.h"
#include "foundation/TObjectStore.h"
#include "foundation/Westring.h"

// A list over a store of wide strings (not owned). The item count is the store's
// count at creation; a store that grows later is announced with a
// DialogEvent::kSetCount event.
class ListBoxWestring : public ListBoxBase {
public:
    ListBoxWestring(Dialog* dialog, int x, int y, int width, int height,
                    const TObjectStore<Westring>* store, int* selected, int closeCode);

    void drawItem(int row, int item, uint8_t attribute) override;

private:
    const TObjectStore<Westring>* m_store;
};
