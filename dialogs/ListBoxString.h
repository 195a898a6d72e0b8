#pragma once

#include "dialogs/ListBoxBase.h"

// A list of 8-bit zero-terminated texts (not owned; they must outlive the
// dialog).
class ListBoxString : public ListBoxBase {
public:
    ListBoxString(Dialog* dialog, int x, int y, int width, int height, const char* const* items,
                  int count, int* selected, int closeCode);

    void drawItem(int row, int item, uint8_t attribute) override;

protected:
    const char* item(int index) const { return m_items[index]; }

private:
    const char* const* m_items;
};
