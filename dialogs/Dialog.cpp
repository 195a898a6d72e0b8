/*
 * A modal dialog made of elements added in order. Each element gets an index, a group and
 * optionally a hot key, and is drawn once added. run loops: it settles and draws the focused
 * element, reads an event, and routes keys to the focused element first and pointer events to the
 * elements in index order, until some handler sets m_result. A group is a run of consecutive
 * elements led by the one that opened it, whose m_current remembers the member that last had the
 * focus. m_lock serialises the loop against sendEvent calls from other threads.
 */
#include "dialogs/Dialog.h"

#include <cctype>

#include "console/CConsole.h"
#include "console/KeyCodes.h"
#include "dialogs/AltKeys.h"
#include "dialogs/CheckBox.h"
#include "dialogs/CheckBox3S.h"
#include "dialogs/ColourSelector.h"
#include "dialogs/ExitKey.h"
#include "dialogs/IntegerField.h"
#include "dialogs/ListBoxEstring.h"
#include "dialogs/ListBoxString.h"
#include "dialogs/ListBoxWestring.h"
#include "dialogs/ProgressIndicator.h"
#include "dialogs/PushButton.h"
#include "dialogs/RadioButton.h"
#include "dialogs/StaticText.h"
#include "dialogs/StringField.h"

Dialog::Dialog(int left, int top, int widthOrRight, int heightOrBottom, uint8_t attribute)
    : Win(left, top, widthOrRight, heightOrBottom, attribute, attribute, false) {
    m_elements.reserve(kMaxElements);
    m_colours[0] = attribute;
    // Slot 0 holds the dialog attribute, slots 1 and 2 the input field colour.
    m_colours[1] = m_colours[2] = colours[ccInputFields];
}

Dialog::~Dialog() {
    // Elements go first and in creation order: a string field commits its
    // value from its destructor and still needs the dialog's result.
    for (auto& element : m_elements)
        element.reset();
    m_elements.clear();
    hideCursor();
}

bool Dialog::canChangeFocus(int, int&) {
    return true;
}

// ---- Building ------------------------------------------------------------

int Dialog::add(DialogElement* element, int group) {
    // The element is owned from here on, so it is deleted, and -1 returned, when the dialog is
    // already full.
    std::unique_ptr<DialogElement> owned(element);
    if (count() >= kMaxElements) return -1;
    const int index = count();
    element->m_index = index;
    element->m_added = true;
    // A nonzero group, or the very first element, opens a new group led by this element; group 0
    // joins the previous element's group. An odd group value makes Tab enter the group at its
    // first member rather than the remembered one.
    if (index == 0 || group != 0) {
        element->m_group = index;
        element->m_current = index;
        element->m_enterAtFirst = (group & 1) != 0;
    } else {
        element->m_group = m_elements[index - 1]->m_group;
    }
    m_elements.push_back(std::move(owned));
    return index;
}

int Dialog::addElement(DialogElement* element, int group) {
    const int index = add(element, group);
    if (index >= 0) element->draw();
    return index;
}

int Dialog::addStaticText(int x, int y, const char* text, uint8_t attribute) {
    return addElement(new StaticText(this, x, y, text, attribute), 0);
}

// Strips the "_" mark from a label and records its hot key for the element
// about to be added.
Estring Dialog::labelFor(const char* label) {
    Estring text(label);
    // E.g. "_OK" becomes "OK" with hot key 'o'; a full dialog records nothing.
    if (count() < kMaxElements) takeHotKeyFromLabel(count(), text);
    return text;
}

int Dialog::addPushButton(int x, int y, int group, uint32_t code, const char* label) {
    const Estring text = labelFor(label);
    const int index = add(new PushButton(this, x, y, code, text), group);
    if (index < 0) return index;
    // The first push button added sets the result Enter returns, until setDefault picks another.
    if (m_defaultResult == 0) m_defaultResult = code;
    element(index)->draw();
    return index;
}

int Dialog::addButtons(int x, int y, int group, const Button* buttons) {
    auto widthOf = [](const char* label) {
        const Estring text(label);
        // Screen width: the label without its "_" mark, plus 4. E.g. "_OK" is 6 and "Cancel" 10,
        // so the pair with its 2-column gap totals 18.
        return text.length() - (text.find('_') >= 0 ? 1 : 0) + 4;
    };
    int total = 0;
    // The button array ends at an entry whose code is 0.
    for (const Button* b = buttons; b->code != 0; ++b)
        total += widthOf(b->label) + (b == buttons ? 0 : 2);
    // A negative x centres the row: with insideWidth 30 and total 18, x is 6. A negative y counts
    // up from the bottom: -2 with insideHeight 19 gives 17.
    if (x < 0) x = (insideWidth() - total) / 2;
    if (y < 0) y += insideHeight();
    int first = -1;
    for (const Button* b = buttons; b->code != 0; ++b) {
        // Only the first button takes the group argument, so the others join its group.
        const int index = addPushButton(x, y, b == buttons ? group : 0, b->code, b->label);
        if (first < 0) first = index;
        x += widthOf(b->label) + 2;
    }
    return first;
}

int Dialog::addOkCancel(int x, int y, int group) {
    static const Button buttons[] = {{13, "_OK"}, {27, "Cancel"}, {0, nullptr}};
    return addButtons(x, y, group, buttons);
}

int Dialog::addCheckBox(int x, int y, int group, uint8_t* flag, const char* label,
                        bool labelRight) {
    const Estring text = labelFor(label);
    return addElement(new CheckBox(this, x, y, flag, text, labelRight), group);
}

int Dialog::addCheckBox3S(int x, int y, int group, uint8_t* state, const char* label,
                          bool labelRight) {
    const Estring text = labelFor(label);
    return addElement(new CheckBox3S(this, x, y, state, text, labelRight), group);
}

int Dialog::addRadioButton(int x, int y, int group, int* target, int value, const char* label) {
    const Estring text = labelFor(label);
    return addElement(new RadioButton(this, x, y, target, value, text), group);
}

int Dialog::addStringField(int x, int y, int group, Westring* buffer, int width, int maxLength,
                           int history) {
    return addElement(new StringField(this, x, y, buffer, width, maxLength, history), group);
}

int Dialog::addIntegerField(int x, int y, int group, int* target, int width, bool keepText,
                            int history) {
    return addElement(new IntegerField(this, x, y, target, width, keepText, history), group);
}

int Dialog::addExitKey(uint32_t code) {
    // Its own group, without enterAtFirst.
    return addElement(new ExitKey(this, code), 2);
}

int Dialog::addListBoxString(int x, int y, int group, int width, int height,
                             const char* const* items, int count, int* selected, int closeCode) {
    return addElement(
        new ListBoxString(this, x, y, width, height, items, count, selected, closeCode), group);
}

int Dialog::addListBoxEstring(int x, int y, int group, int width, int height,
                              const TObjectStore<Estring>* store, int* selected, int closeCode) {
    return addElement(new ListBoxEstring(this, x, y, width, height, store, selected, closeCode),
                      group);
}

int Dialog::addListBoxWestring(int x, int y, int group, int width, int height,
                               const TObjectStore<Westring>* store, int* selected, int closeCode) {
    return addElement(new ListBoxWestring(this, x, y, width, height, store, selected, closeCode),
                      group);
}

int Dialog::addColourSelector(int x, int y, int group, int width, int height,
                              const char* const* names, uint8_t* attributes, int count,
                              int* selected, int closeCode) {
    return addElement(new ColourSelector(this, x, y, width, height, names, attributes, count,
                                         selected, closeCode),
                      group);
}

int Dialog::addProgressIndicator(int x, int y, int width, const float* fraction) {
    return addElement(new ProgressIndicator(this, x, y, width, fraction), 0);
}

void Dialog::takeHotKeyFromLabel(int index, Estring& label) {
    const int mark = label.find('_');
    if (mark < 0) return;
    label.erase(mark, 1);
    // After the erase, the character at the mark's position is the one that followed it; if
    // nothing followed, no hot key is recorded.
    const unsigned char c = static_cast<unsigned char>(label[mark]);
    if (c == 0) return;
    // Grows the table with zeros, so elements without a hot key read 0.
    if (static_cast<int>(m_hotKeys.size()) <= index) m_hotKeys.resize(index + 1, 0);
    m_hotKeys[index] = static_cast<uint32_t>(std::tolower(c));
}

void Dialog::setHotKeys(const char* characters, int n) {
    // Sets the hot keys of the first n elements at once, lowercased, replacing any taken from
    // labels.
    if (static_cast<int>(m_hotKeys.size()) < n) m_hotKeys.resize(n, 0);
    for (int i = 0; i < n; ++i)
        m_hotKeys[i] =
            static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(characters[i])));
}

uint32_t Dialog::hotKey(int index) const {
    return index >= 0 && index < static_cast<int>(m_hotKeys.size()) ? m_hotKeys[index] : 0;
}

void Dialog::setDefault(int index) {
    if (index < 0 || index >= count()) return;
    DialogElement* e = element(index);
    // Only a push button can be the default; its key becomes Enter's result, and every element is
    // redrawn.
    if (e->typeId() != DialogElement::kPushButton) return;
    m_defaultResult = e->key();
    draw(-1);
}

void Dialog::draw(int index) {
    if (index >= 0) {
        if (index < count()) element(index)->draw();
        return;
    }
    // A full redraw is wrapped in beginUpdate/endUpdate on the current console.
    CConsole::current()->beginUpdate();
    for (auto& e : m_elements)
        e->draw();
    CConsole::current()->endUpdate();
}

void Dialog::commitAll() {
    for (auto& e : m_elements)
        e->commit();
}

bool Dialog::sendEvent(int index, const DialogEvent& event) {
    m_lock.lock();
    bool consumed = false;
    // Holding m_lock keeps this from running in the middle of the event loop's own handling or
    // drawing.
    if (index >= 0 && index < count()) consumed = element(index)->handleEvent(event);
    m_lock.unlock();
    return consumed;
}

// ---- Focus ----------------------------------------------------------------

void Dialog::setFocus(int index) {
    if (index < 0 || index >= count() || index == m_focus) return;
    // canChangeFocus takes the target by reference and may change it, so the range and sameness
    // checks are repeated on the result.
    if (!canChangeFocus(m_focus, index)) return;
    if (index < 0 || index >= count() || index == m_focus) return;
    const int old = m_focus;
    // The old group's remembered member can differ from the old focus (setCurrentMember changes
    // it); it is unfocused too unless it is the new target.
    const int oldCurrent = element(element(old)->m_group)->m_current;
    m_focus = index;
    // The new focus becomes its group's remembered member, which Tab uses to re-enter the group.
    element(element(index)->m_group)->m_current = index;
    element(index)->setFocused(true);
    if (old < count()) element(old)->setFocused(false);
    if (oldCurrent != old && oldCurrent != index) element(oldCurrent)->setFocused(false);
    focusChanged();
}

void Dialog::setCurrentMember(int index) {
    if (index < 0 || index >= count()) return;
    element(element(index)->m_group)->m_current = index;
}

int Dialog::nextInGroup(int from, int direction) const {
    const int n = count();
    const int group = element(from)->m_group;
    // Scans circularly from the neighbour in the given direction; e.g. with 5 elements, from 0 and
    // direction -1 it starts at 4. It stops on coming back to from, so -1 means no other focusable
    // member.
    for (int i = (from + direction + n) % n; i != from; i = (i + direction + n) % n)
        if (element(i)->m_focusable && element(i)->m_group == group) return i;
    return -1;
}

bool Dialog::moveWithinGroup(int direction) {
    if (count() == 0) return false;
    const int next = nextInGroup(m_focus, direction);
    if (next < 0) return false;
    setFocus(next);
    return true;
}

bool Dialog::moveBetweenGroups(int direction) {
    const int n = count();
    if (n == 0) return false;
    const int group = element(m_focus)->m_group;
    for (int i = (m_focus + direction + n) % n; i != m_focus; i = (i + direction + n) % n) {
        DialogElement* e = element(i);
        // Skips elements that cannot take the focus and members of the current group; the first
        // other element found picks the group to enter.
        if (!e->m_focusable || e->m_group == group) continue;
        DialogElement* first = element(e->m_group);
        int target = first->m_enterAtFirst ? first->m_index : first->m_current;
        // The remembered member may not take the focus (a static label that
        // opens the group): walk on within the group in the same direction.
        if (!element(target)->m_focusable) target = nextInGroup(target, direction);
        // If the group has no focusable member to walk to, the element the scan found takes the
        // focus.
        setFocus(target < 0 ? i : target);
        return true;
    }
    return false;
}

// ---- Cursor and geometry --------------------------------------------------

void Dialog::showCursor(int x, int y) {
    setCursor(x, y);
    // Size 0 hides the cursor, as hideCursor does.
    CConsole::current()->setCursorSize(15);
}

void Dialog::hideCursor() {
    CConsole::current()->setCursorSize(0);
}

bool Dialog::containsPoint(int column, int row) const {
    // Event positions are dialog-relative (run subtracts the origin), so the origin is added back
    // before comparing with the window's inclusive bounds.
    const int c = column + originX();
    const int r = row + originY();
    return c >= left() && c <= right() && r >= top() && r <= bottom();
}

// ---- The event loop -------------------------------------------------------

void Dialog::settleFocus() {
    DialogElement* focused = element(m_focus);
    const int current = element(focused->m_group)->m_current;
    // Moves the focus to its group's remembered member, then on if that element cannot hold the
    // focus: first within the group, then to the next group.
    if (current != m_focus) setFocus(current);
    if (!element(m_focus)->m_focusable && !moveWithinGroup(1)) moveBetweenGroups(1);
}

void Dialog::activateByCode(uint32_t code) {
    // An element whose own key equals the code wins first.
    for (auto& e : m_elements)
        if (e->m_key != 0 && e->m_key == code) return e->activate(code);
    // Codes up to 255 are retried lowercased, so 'O' matches a key of 'o'; such plain codes never
    // reach the hot keys.
    if (code <= 255) {
        const uint32_t lower = static_cast<uint32_t>(std::tolower(static_cast<int>(code)));
        for (auto& e : m_elements)
            if (e->m_key != 0 && e->m_key == lower) return e->activate(code);
        return;
    }
    // Only extended codes are turned into characters by altKeyChar and matched against hot keys,
    // so Alt with the marked letter activates the element.
    if ((code & kbExtendedFlag) == 0) return;
    const uint32_t c = altKeyChar(code);
    for (int i = 0; i < count(); ++i)
        if (hotKey(i) != 0 && hotKey(i) == c) return element(i)->activate(code);
}

void Dialog::handleKey(uint32_t code) {
    DialogEvent event;
    event.kind = DialogEvent::kKey;
    event.code = code;
    // Navigation, Enter and Esc apply only when the focused element does not consume the key.
    if (element(m_focus)->handleEvent(event)) return;
    switch (code) {
    case kbTab:
        moveBetweenGroups(1);
        break;
    case kbShiftTab:
        moveBetweenGroups(-1);
        break;
    case kbUp:
    case kbLeft:
        moveWithinGroup(-1);
        break;
    case kbDown:
    case kbRight:
        moveWithinGroup(1);
        break;
    case kbEnter:
        // Enter ends the dialog with the default push button's code.
        m_result = defaultResult();
        break;
    case kbEsc:
        m_result = 27;
        break;
    default:
        activateByCode(code);
        break;
    }
}

// Only a press outside followed by a release outside cancels: every press
// and release, consumed or not, decides what the next release means.
void Dialog::handlePointer(const DialogEvent& event) {
    const bool outside = !containsPoint(event.column, event.row);
    // Read before the update below, so a release is judged by the press that came before it.
    const bool pressedOutside = m_pressedOutside;
    if (event.kind == DialogEvent::kLeftPress)
        m_pressedOutside = outside;
    else if (event.kind == DialogEvent::kLeftRelease)
        m_pressedOutside = false;
    // Elements get the event in index order, until one consumes it or a handler sets a result.
    for (int i = 0; i < count() && m_result == 0; ++i)
        if (element(i)->handleEvent(event)) return;
    if (event.kind == DialogEvent::kLeftRelease && outside && pressedOutside) m_result = 27;
}

int Dialog::run(int timeout) {
    // Resets the result and the press state, so the same dialog can be run again.
    m_result = 0;
    m_pressedOutside = false;
    hideCursor();
    // A dialog without elements gets an Esc exit key, so the loop has an element to focus and a
    // way out.
    if (count() == 0) addExitKey(27);
    for (;;) {
        // Under the lock: a worker may be drawing an element through
        // sendEvent at this moment.
        m_lock.lock();
        settleFocus();
        element(m_focus)->draw();
        m_lock.unlock();
        DialogEvent event = DialogEvent::read(timeout);
        // A timeout with no event ends the dialog with 0.
        if (event.kind == DialogEvent::kNothing) return 0;
        event.column -= originX();
        event.row -= originY();
        m_lock.lock();
        // Keys go to handleKey and left-button events to handlePointer; a right-button release
        // accepts the dialog with the default result.
        if (event.kind == DialogEvent::kKey)
            handleKey(event.code);
        else if (event.kind >= DialogEvent::kLeftPress && event.kind <= DialogEvent::kLeftDrag)
            handlePointer(event);
        else if (event.kind == DialogEvent::kRightRelease)
            m_result = defaultResult();
        m_lock.unlock();
        // Any nonzero result ends the loop right after the handler that set it.
        if (m_result != 0) return m_result;
    }
}
