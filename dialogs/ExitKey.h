#pragma once

#include "dialogs/DialogElement.h"

// An invisible element that ends the dialog with its code when that key is
// pressed.
class ExitKey : public DialogElement {
public:
    ExitKey(Dialog* dialog, uint32_t code);

    void activate(uint32_t code) override;
    int typeId() const override { return kExitKey; }
    void draw() override {}

private:
    uint32_t m_code;
};
