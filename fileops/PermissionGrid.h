#pragma once

#include <cstdint>

// The permission boxes of the attributes dialog: rows user, group, other;
// columns R, W, X and S (set-user-id, set-group-id, sticky by row). For one
// file each box holds the bit (0 clear, 1 set); for several files each box
// has three states, 0 clear, 1 unchanged, 2 set, and starts unchanged.
class PermissionGrid {
public:
    enum Row { kUser = 0, kGroup = 1, kOther = 2 };
    enum Column { kRead = 0, kWrite = 1, kExecute = 2, kSpecial = 3 };
    enum State : uint8_t { kClear = 0, kUnchanged = 1 };

    // Two states, from the bits of mode.
    static PermissionGrid forMode(unsigned mode);
    // Three states, all unchanged.
    static PermissionGrid forSeveral();

    bool threeState() const { return m_threeState; }
    uint8_t* box(int row, int column) { return &m_boxes[row][column]; }
    uint8_t state(int row, int column) const { return m_boxes[row][column]; }
    uint8_t setState() const { return m_threeState ? 2 : 1; }

    // An octal digit sets R, W and X of a row: a set bit gives "set", a
    // clear bit "clear".
    void applyDigit(int row, int digit);
    // Steps one box to its next state, wrapping to clear.
    void step(int row, int column);
    // The mode with set and clear boxes applied to old; unchanged boxes
    // keep their bit. Only permission bits (07777) change.
    unsigned apply(unsigned old) const;

    static unsigned bit(int row, int column);

private:
    bool m_threeState = false;
    uint8_t m_boxes[3][4] = {};
};
