/*
 * Draws a fixed 8-bit label, in its own attribute or the dialog's text colour, either at its
 * position or centred on its row. It never takes the focus.
 */
#include "dialogs/StaticText.h"

#include "console/CConsole.h"
#include "dialogs/Dialog.h"

StaticText::StaticText(Dialog* dialog, int x, int y, const char* text, uint8_t attribute)
    : DialogElement(dialog, x, y), m_text(text ? text : ""), m_attribute(attribute) {
    setFocusable(false);
}

void StaticText::draw() {
    const uint8_t attribute = m_attribute ? m_attribute : dialog()->colour(0);
    // Centring goes through the console's code-page conversion to a wide string; positioned text
    // is written directly as 8-bit.
    if (x() < 0)
        dialog()->writeCentred(y(), dialog()->console().fromCodePage(m_text), attribute);
    else
        dialog()->write8(x(), y(), m_text, attribute);
}
