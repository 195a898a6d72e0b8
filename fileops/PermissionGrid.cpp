/*
 * Maps each grid row and column to its mode bit. It builds grids from a mode or for several files,
 * and turns box states back into a mode.
 */
#include "fileops/PermissionGrid.h"

#include <sys/stat.h>

unsigned PermissionGrid::bit(int row, int column) {
    // The last column holds each row's special bit: set-user-id for user, set-group-id for group,
    // sticky for other.
    static const unsigned bits[3][4] = {{S_IRUSR, S_IWUSR, S_IXUSR, S_ISUID},
                                        {S_IRGRP, S_IWGRP, S_IXGRP, S_ISGID},
                                        {S_IROTH, S_IWOTH, S_IXOTH, S_ISVTX}};
    return bits[row][column];
}

PermissionGrid PermissionGrid::forMode(unsigned mode) {
    PermissionGrid grid;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            grid.m_boxes[row][column] = (mode & bit(row, column)) ? 1 : 0;
    return grid;
}

PermissionGrid PermissionGrid::forSeveral() {
    PermissionGrid grid;
    grid.m_threeState = true;
    for (auto& row : grid.m_boxes)
        for (uint8_t& box : row)
            box = kUnchanged;
    return grid;
}

void PermissionGrid::applyDigit(int row, int digit) {
    for (int column = kRead; column <= kExecute; ++column)
        m_boxes[row][column] = (digit & (4 >> column)) ? setState() : uint8_t(kClear);
}

void PermissionGrid::step(int row, int column) {
    uint8_t& box = m_boxes[row][column];
    // Two-state boxes cycle 0, 1, 0. Three-state boxes go clear, unchanged, set, then back to
    // clear.
    box = box >= setState() ? uint8_t(kClear) : uint8_t(box + 1);
}

unsigned PermissionGrid::apply(unsigned old) const {
    unsigned mode = old;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const uint8_t box = m_boxes[row][column];
            // Only three-state grids have an unchanged box, which leaves the old bit alone. Mode
            // bits outside the grid, such as the file type, always pass through.
            if (box == kClear)
                mode &= ~bit(row, column);
            else if (box == setState())
                mode |= bit(row, column);
        }
    return mode;
}
