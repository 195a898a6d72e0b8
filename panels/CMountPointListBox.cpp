/*
 * Draws each mount as one row, with device and mount point padded to the column widths the dialog
 * chose. The box is widthFor wide and holds as many items as the list had when it was built.
 */
#include "panels/CMountPointListBox.h"

#include "panels/CMountPointList.h"

namespace {

// Cuts or blank-pads to exactly width: "sda1" at 6 gives "sda1  ".
Westring fitted(const Westring& text, int width) {
    Westring result = text.left(width);
    while (result.length() < width)
        result += L' ';
    return result;
}

} // namespace

CMountPointListBox::CMountPointListBox(Dialog* dialog, int x, int y, int height,
                                       const CMountPointList* list, Columns columns, int* selected,
                                       int closeCode)
    : ListBoxBase(dialog, x, y, widthFor(columns), height, int(list->count()), selected, closeCode),
      m_list(list), m_columns(columns) {}

void CMountPointListBox::drawItem(int row, int item, uint8_t attribute) {
    Westring text;
    // Rows past the list are drawn empty; the type is left unpadded at the end of the row.
    if (item < int(m_list->count())) {
        const TMountPoint* mount = m_list->peek(item);
        text = fitted(mount->device, m_columns.device) + L"  " +
               fitted(mount->mountPoint, m_columns.mountPoint) + L" " + mount->type;
    }
    drawText(row, text, attribute);
}
