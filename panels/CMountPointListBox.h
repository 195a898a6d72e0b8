#pragma once

#include "dialogs/ListBoxBase.h"

class CMountPointList;

// One mount point per row: device, mount point and file-system type in
// three left-aligned columns of the given widths.
class CMountPointListBox : public ListBoxBase {
public:
    struct Columns {
        int device;
        int mountPoint;
        int type;
    };

    CMountPointListBox(Dialog* dialog, int x, int y, int height, const CMountPointList* list,
                       Columns columns, int* selected, int closeCode);

    void drawItem(int row, int item, uint8_t attribute) override;
    // Two columns between device and mount point, one before the type.
    static int widthFor(Columns columns) {
        return columns.device + columns.mountPoint + columns.type + 3;
    }

private:
    const CMountPointList* m_list;
    Columns m_columns;
};
