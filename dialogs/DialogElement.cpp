/*
 * Default behaviour shared by all controls: events go unconsumed, activation takes the focus, a
 * focus change just redraws, and cursor requests pass to the owning dialog.
 */
#include "dialogs/DialogElement.h"

#include "dialogs/Dialog.h"

DialogElement::DialogElement(Dialog* dialog, int x, int y) : m_dialog(dialog), m_x(x), m_y(y) {}

bool DialogElement::handleEvent(const DialogEvent&) {
    return false;
}

void DialogElement::activate(uint32_t) {
    m_dialog->setFocus(m_index);
}

void DialogElement::setFocused(bool) {
    draw();
}

bool DialogElement::hasFocus() const {
    return m_dialog->focus() == m_index;
}

void DialogElement::showCursorAt(int x, int y) {
    m_dialog->showCursor(x, y);
}

void DialogElement::hideCursor() {
    m_dialog->hideCursor();
}
