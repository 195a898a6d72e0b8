#pragma once

#include "dialogs/DialogElement.h"
#include "foundation/Estring.h"

// "[ label ]": ends the dialog with its code when pressed. Its key is the
// code, so typing the code's character presses it.
class PushButton : public DialogElement {
public:
    // The label is copied without its "_" hot-key mark (the dialog strips it).
    PushButton(Dialog* dialog, int x, int y, uint32_t code, const Estring& label);

    bool handleEvent(const DialogEvent& event) override;
    void activate(uint32_t code) override;
    int typeId() const override { return kPushButton; }
    void draw() override;

    uint32_t code() const { return m_code; }
    // Cells the button takes on screen.
    int width() const { return m_label.length() + 4; }

private:
    uint32_t m_code;
    Estring m_label;
};
