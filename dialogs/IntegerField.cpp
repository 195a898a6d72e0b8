/*
 * Digit-only number field: keys are filtered before the string editor sees them, draw rebuilds the
 * text from the target, and edited writes it back through valueOf.
 */
#include "dialogs/IntegerField.h"

#include <algorithm>
#include <climits>
#include <string>

IntegerField::IntegerField(Dialog* dialog, int x, int y, int* target, int width, bool keepText,
                           int history)
    : IntegerFieldText{Westring::fromLatin1(std::to_string(*target).c_str())},
      StringField(dialog, x, y, &m_text, width, std::min(width, 18), history), m_target(target),
      m_keepText(keepText) {}

int IntegerField::valueOf(const Westring& text) {
    long long value = 0;
    // Only leading digits count: "12a3" gives 12, and "2147483648" passes INT_MAX, giving INT_MAX.
    for (int i = 0; i < text.length() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

bool IntegerField::handleEvent(const DialogEvent& event) {
    // Other printable characters go back to the dialog unconsumed.
    if (event.kind == DialogEvent::kKey && event.code >= 32 && event.code <= 255 &&
        (event.code < '0' || event.code > '9'))
        return false;
    return StringField::handleEvent(event);
}

void IntegerField::draw() {
    // With keepText a text already worth the target stays, so an empty field over 0 or "007" is
    // not rewritten.
    if (!(m_keepText && valueOf(m_text) == *m_target))
        m_text = Westring::fromLatin1(std::to_string(*m_target).c_str());
    StringField::draw();
}
