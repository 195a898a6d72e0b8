/*
 * Non-focusable control registered under its own key; activating it ends the dialog with that
 * code.
 */
#include "dialogs/ExitKey.h"

#include "dialogs/Dialog.h"

ExitKey::ExitKey(Dialog* dialog, uint32_t code) : DialogElement(dialog, 0, 0), m_code(code) {
    setFocusable(false);
    setKey(code);
}

void ExitKey::activate(uint32_t) {
    dialog()->setResult(static_cast<int>(m_code));
}
