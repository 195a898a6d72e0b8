#pragma once

#include "dialogs/CheckBox.h"
#include "fileops/PermissionGrid.h"

// One box of the permission grid. Besides the keys of a check box it takes
// an octal digit (R, W and X of its row) and the letters r, w, x and s
// (step that column's box of its row), so a row can be typed without moving
// between the boxes.
class PermissionBox : public CheckBox {
public:
    // `rowBoxes` are the dialog indexes of the four boxes of this row,
    // filled in by the dialog as it adds them.
    PermissionBox(Dialog* dialog, int x, int y, PermissionGrid& grid, int row, int column,
                  const int* rowBoxes);

    bool handleEvent(const DialogEvent& event) override;
    int typeId() const override { return m_grid.threeState() ? kCheckBox3S : kCheckBox; }

protected:
    void set() override;
    void clear() override;
    void toggle() override { m_grid.step(m_row, m_column); }
    wchar_t mark() const override;

private:
    void redrawRow();

    PermissionGrid& m_grid;
    int m_row;
    int m_column;
    const int* m_rowBoxes;
};
