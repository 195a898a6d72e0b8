/*
 * Implements RadioButton. The selection lives in the shared int target, and a button is selected
 * while the target equals its value. Clicking its three-cell box focuses it, and gaining the focus
 * writes its value to the target. Every member of the group is then redrawn, so the dot moves.
 */
#include "dialogs/RadioButton.h"

#include "dialogs/Dialog.h"

RadioButton::RadioButton(Dialog* dialog, int x, int y, int* target, int value, const Estring& label)
    : DialogElement(dialog, x, y), m_target(target), m_value(value), m_label(label) {}

bool RadioButton::handleEvent(const DialogEvent& event) {
    // Only the three cells "(", dot and ")" respond to the pointer; the label does not.
    if (!event.isPointer() || event.row != y() || event.column < x() || event.column > x() + 2)
        return false;
    if (event.kind == DialogEvent::kLeftPress) dialog()->setFocus(index());
    return true;
}

void RadioButton::setFocused(bool on) {
    // Losing the focus, or gaining it while already selected, only redraws this button.
    if (!on || *m_target == m_value) {
        draw();
        return;
    }
    *m_target = m_value;
    // The button that was selected before may lie anywhere in the group, not
    // only where the focus came from: redraw every member.
    for (int i = 0; i < dialog()->count(); ++i)
        if (dialog()->element(i)->group() == group()) dialog()->element(i)->draw();
}

void RadioButton::draw() {
    const bool selected = *m_target == m_value;
    // Registers as the current member on every draw, so the current member follows the selection.
    if (selected) dialog()->setCurrentMember(index());
    const wchar_t box[4] = {L'(', selected ? wchar_t(0x2022) : L' ', L')', 0};
    dialog()->writeText(x(), y(), box, dialog()->attribute());
    const char hot[2] = {static_cast<char>(dialog()->hotKey(index())), 0};
    dialog()->writeWithHotKeys(x() + 4, y(), m_label.c_str(), hot, dialog()->colour(0));
    // The cursor sits on the dot cell.
    if (hasFocus()) showCursorAt(x() + 1, y());
}
