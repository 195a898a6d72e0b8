/*
 * Implements a push button that sets the dialog's result to its code. This happens on Space or
 * Enter, on activate, or on a left release over its label. Drawing asks the dialog for the hot key
 * of its index, and adds the brackets as hot characters when it is the default button without the
 * focus.
 */
#include "dialogs/PushButton.h"

#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"

PushButton::PushButton(Dialog* dialog, int x, int y, uint32_t code, const Estring& label)
    : DialogElement(dialog, x, y), m_code(code), m_label(label) {
    setKey(code);
}

bool PushButton::handleEvent(const DialogEvent& event) {
    if (event.kind == DialogEvent::kKey) {
        if (event.code != kbSpace && event.code != kbEnter) return false;
        dialog()->setResult(static_cast<int>(m_code));
        return true;
    }
    // Pointer events count only on the button's row and across its full width of label length + 4
    // cells.
    if (!event.isPointer() || event.row != y() || event.column < x() ||
        event.column >= x() + width())
        return false;
    // A press only takes the focus; the result is set on release over the button.
    if (event.kind == DialogEvent::kLeftPress)
        dialog()->setFocus(index());
    else if (event.kind == DialogEvent::kLeftRelease)
        dialog()->setResult(static_cast<int>(m_code));
    return true;
}

void PushButton::activate(uint32_t) {
    dialog()->setResult(static_cast<int>(m_code));
}

void PushButton::draw() {
    const bool focused = hasFocus();
    const bool isDefault = dialog()->defaultCode() == m_code;
    // Up to three hot characters plus a terminating zero: the letter, then "[" and "]" when the
    // button is the default but not focused.
    char hot[4] = {};
    int n = 0;
    if (dialog()->hotKey(index()) != 0) hot[n++] = static_cast<char>(dialog()->hotKey(index()));
    if (isDefault && !focused) {
        hot[n++] = '[';
        hot[n++] = ']';
    }
    const Estring text = "[ " + m_label + " ]";
    dialog()->writeWithHotKeys(x(), y(), text.c_str(), hot,
                               focused ? dialog()->colour(2) : dialog()->colour(0));
    // A focused button shows no cursor; its highlight colour marks it instead.
    if (focused) hideCursor();
}
