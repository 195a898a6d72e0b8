#pragma once

#include "dialogs/DialogElement.h"
#include "foundation/Estring.h"

// "(•) label": one of a group of buttons that share an int target owned by
// the caller. Taking the focus selects it, so the arrow keys select as they
// move. A selected button makes itself its group's current member, so Tab
// into the group lands on it.
class RadioButton : public DialogElement {
public:
    RadioButton(Dialog* dialog, int x, int y, int* target, int value, const Estring& label);

    bool handleEvent(const DialogEvent& event) override;
    int typeId() const override { return kRadioButton; }
    void setFocused(bool on) override;
    void draw() override;

private:
    int* m_target;
    int m_value;
    Estring m_label;
};
