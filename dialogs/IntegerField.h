#pragma once

#include "dialogs/StringField.h"

// A field for a non-negative decimal number bound to an int owned by the
// caller. Only digits can be typed (so no sign); the target follows every
// consumed key. With keepText, an empty field may stand for 0.
// Holds the field's own text; a base so that the text exists before the
// StringField part that edits it is built.
struct IntegerFieldText {
    Westring m_text;
};

class IntegerField : private IntegerFieldText, public StringField {
public:
    IntegerField(Dialog* dialog, int x, int y, int* target, int width, bool keepText, int history);

    bool handleEvent(const DialogEvent& event) override;
    int typeId() const override { return kIntegerField; }
    void draw() override;

    // The value of a digit text; numbers beyond the int range give INT_MAX.
    static int valueOf(const Westring& text);

protected:
    void edited() override { *m_target = valueOf(m_text); }

private:
    int* m_target;
    bool m_keepText;
};
