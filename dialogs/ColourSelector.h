#pragma once

#include "dialogs/ListBoxString.h"

// A list of colour class names, each drawn in its own attribute, with the
// selected one between ">" and "<". f/F and b/B step the selected
// attribute's foreground and background up/down (wrapping within 0-15).
// The attribute array is the caller's and is edited in place.
class ColourSelector : public ListBoxString {
public:
    ColourSelector(Dialog* dialog, int x, int y, int width, int height, const char* const* names,
                   uint8_t* attributes, int count, int* selected, int closeCode);

    int typeId() const override { return kColourSelector; }
    void drawItem(int row, int item, uint8_t attribute) override;

protected:
    bool handleKey(uint32_t code) override;

private:
    uint8_t* m_attributes;
};
