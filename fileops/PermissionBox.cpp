/*
 * One check box of the permission grid whose value lives in a grid cell. Digit and letter keys can
 * therefore change any box of its row, and every change redraws all four boxes of the row.
 */
#include "fileops/PermissionBox.h"

#include "dialogs/Dialog.h"

#include <cwctype>

// Binds the box's flag to the grid cell at row and column, with an empty label.
PermissionBox::PermissionBox(Dialog* dialog, int x, int y, PermissionGrid& grid, int row,
                             int column, const int* rowBoxes)
    : CheckBox(dialog, x, y, grid.box(row, column), Estring(""), true), m_grid(grid), m_row(row),
      m_column(column), m_rowBoxes(rowBoxes) {}

// Insert sets a two-state box and steps a three-state one, Delete clears a
// two-state box only, as for the plain check boxes.
void PermissionBox::set() {
    if (m_grid.threeState())
        m_grid.step(m_row, m_column);
    else
        *m_flag = 1;
}

void PermissionBox::clear() {
    if (!m_grid.threeState()) *m_flag = 0;
}

// A clear box shows a blank and the grid's set state an X. The middle, unchanged state of a
// three-state grid shows a middle dot.
wchar_t PermissionBox::mark() const {
    if (*m_flag == PermissionGrid::kClear) return L' ';
    return *m_flag == m_grid.setState() ? L'X' : wchar_t(0x00B7);
}

void PermissionBox::redrawRow() {
    for (int column = 0; column < 4; ++column)
        dialog()->draw(m_rowBoxes[column]);
}

bool PermissionBox::handleEvent(const DialogEvent& event) {
    if (event.kind == DialogEvent::kKey) {
        const uint32_t code = event.code;
        // Only the digits 0 to 7 are taken, as one octal digit for R, W and X of this row: 5 sets
        // read and execute and clears write.
        if (code >= '0' && code <= '7') {
            m_grid.applyDigit(m_row, int(code - '0'));
            redrawRow();
            return true;
        }
        static const wchar_t letters[] = L"rwxs";
        for (int column = 0; column < 4; ++column)
            if (code < 0x10000 && std::towlower(wint_t(code)) == wint_t(letters[column])) {
                m_grid.step(m_row, column);
                redrawRow();
                return true;
            }
    }
    // Keys the grid does not use, and every other event, get the plain check box handling.
    return CheckBox::handleEvent(event);
}
