#pragma once

#include "dialogs/DialogElement.h"

// A label. The text is not owned and must outlive the dialog.
class StaticText : public DialogElement {
public:
    // attribute 0 uses the dialog's text colour; x < 0 centres the text.
    StaticText(Dialog* dialog, int x, int y, const char* text, uint8_t attribute);

    int typeId() const override { return kStaticText; }
    void draw() override;

private:
    const char* m_text;
    uint8_t m_attribute;
};
