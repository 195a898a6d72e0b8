#pragma once

#include "dialogs/DialogElement.h"
#include "foundation/Estring.h"

// "[X] label": edits a byte flag owned by the caller. Insert sets it, Delete
// clears it, Space and a click toggle it. The keys are not reported as
// consumed, so the dialog's own handling still sees them.
class CheckBox : public DialogElement {
public:
    CheckBox(Dialog* dialog, int x, int y, uint8_t* flag, const Estring& label, bool labelRight);

    bool handleEvent(const DialogEvent& event) override;
    void activate(uint32_t code) override;
    int typeId() const override { return kCheckBox; }
    void draw() override;

protected:
    // What Insert, Delete and Space (or a click) do to the byte.
    virtual void set() { *m_flag = 1; }
    virtual void clear() { *m_flag = 0; }
    virtual void toggle() { *m_flag = *m_flag ? 0 : 1; }
    // The character shown between the brackets.
    virtual wchar_t mark() const { return *m_flag ? L'X' : L' '; }

    uint8_t* m_flag;

private:
    bool onClickArea(const DialogEvent& event) const;
    int labelStart() const;

    Estring m_label;
    bool m_labelRight;
};
