#pragma once

#include "dialogs/CheckBox.h"

// A check box with three states 0, 1, 2, shown as " ", a middle dot and "X".
// Insert, Space and a click advance the state (2 wraps to 0); Delete leaves
// it alone.
class CheckBox3S : public CheckBox {
public:
    using CheckBox::CheckBox;

    int typeId() const override { return kCheckBox3S; }

protected:
    void set() override { advance(); }
    void clear() override {}
    void toggle() override { advance(); }
    wchar_t mark() const override;

private:
    void advance() { *m_flag = static_cast<uint8_t>((*m_flag + 1) % 3); }
};
