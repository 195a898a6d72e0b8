/*
 * Draws and drives a check box: key and pointer events change the caller's byte through the
 * virtual set, clear and toggle, and draw repaints the box and label from that byte. Keys are
 * never reported consumed, while a press or release on the click area is.
 */
#include "dialogs/CheckBox.h"

#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"

CheckBox::CheckBox(Dialog* dialog, int x, int y, uint8_t* flag, const Estring& label,
                   bool labelRight)
    : DialogElement(dialog, x, y), m_flag(flag), m_label(label), m_labelRight(labelRight) {}

int CheckBox::labelStart() const {
    // The box covers x to x+2; a label on the right starts at x+5, one on the left ends two
    // columns before the box. E.g. x=10 with "Save" on the left runs from column 4 to 7.
    return m_labelRight ? x() + 5 : x() - 2 - m_label.length();
}

bool CheckBox::onClickArea(const DialogEvent& event) const {
    if (event.row != y()) return false;
    const int from = m_labelRight ? x() : labelStart();
    // The area covers box and label together, whichever side the label is on.
    const int to = m_labelRight ? labelStart() + m_label.length() - 1 : x() + 2;
    return event.column >= from && event.column <= to;
}

bool CheckBox::handleEvent(const DialogEvent& event) {
    if (event.kind == DialogEvent::kKey) {
        if (event.code == kbIns)
            set();
        else if (event.code == kbDel)
            clear();
        else if (event.code == kbSpace)
            toggle();
        else
            return false;
        draw();
        return false;
    }
    if (!event.isPointer() || !onClickArea(event)) return false;
    // A press only moves the focus; the change comes on the release, which must also land on the
    // click area.
    if (event.kind == DialogEvent::kLeftPress) {
        dialog()->setFocus(index());
    } else if (event.kind == DialogEvent::kLeftRelease) {
        toggle();
        draw();
    }
    return true;
}

// A hot key focuses the box and toggles it in one step.
void CheckBox::activate(uint32_t) {
    dialog()->setFocus(index());
    toggle();
    draw();
}

void CheckBox::draw() {
    const wchar_t box[4] = {L'[', mark(), L']', 0};
    dialog()->writeText(x(), y(), box, dialog()->attribute());
    const char hot[2] = {static_cast<char>(dialog()->hotKey(index())), 0};
    dialog()->writeWithHotKeys(labelStart(), y(), m_label.c_str(), hot, dialog()->colour(0));
    // The cursor sits on the mark between the brackets.
    if (hasFocus()) showCursorAt(x() + 1, y());
}
