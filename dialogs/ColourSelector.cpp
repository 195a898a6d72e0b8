/*
 * Adds colour editing to a string list. Each name is drawn in its own attribute from the caller's
 * array, and the f and b keys change the selected entry's foreground (low nibble) or background
 * (high nibble) in that array.
 */
#include "dialogs/ColourSelector.h"

#include "dialogs/Dialog.h"

namespace {

uint8_t stepNibble(uint8_t attribute, int shift, int step) {
    const int nibble = ((attribute >> shift) + step) & 0x0F;
    // Adds step to one 4-bit half and keeps the other; the mask makes it wrap. E.g. 0x1F with
    // shift 4 and step -1: the high nibble 1 becomes 0, giving 0x0F; stepping 0 down gives 15.
    return static_cast<uint8_t>((attribute & ~(0x0F << shift)) | (nibble << shift));
}

} // namespace

ColourSelector::ColourSelector(Dialog* dialog, int x, int y, int width, int height,
                               const char* const* names, uint8_t* attributes, int count,
                               int* selected, int closeCode)
    : ListBoxString(dialog, x, y, width, height, names, count, selected, closeCode),
      m_attributes(attributes) {}

void ColourSelector::drawItem(int row, int item, uint8_t) {
    const bool present = item < itemCount();
    // Rows past the last item are blanked in the dialog's attribute; the attribute argument is not
    // used.
    draw8(row, present ? this->item(item) : "",
          present ? m_attributes[item] : dialog()->attribute());
    const bool marked = present && row == this->row();
    const uint8_t frame = dialog()->attribute();
    // The markers go in the columns just left and right of the list.
    dialog()->writeText(x() - 1, y() + row, marked ? L">" : L" ", frame);
    dialog()->writeText(x() + width(), y() + row, marked ? L"<" : L" ", frame);
}

// f/F and b/B step the foreground or background of the selected name up or
// down; every other key is the list's.
bool ColourSelector::handleKey(uint32_t code) {
    const bool background = code == 'b' || code == 'B';
    const bool colourKey = background || code == 'f' || code == 'F';
    const int s = selected();
    // Without a valid selection the colour keys go to the list as well.
    if (!colourKey || s < 0 || s >= itemCount()) return ListBoxString::handleKey(code);
    const int step = code == 'f' || code == 'b' ? 1 : -1;
    // No redraw here; the dialog's loop redraws the focused element before reading the next event.
    m_attributes[s] = stepNibble(m_attributes[s], background ? 4 : 0, step);
    return true;
}
