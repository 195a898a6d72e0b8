/*
 * Edits one line of a caller-owned Westring inside a dialog. handleKey tries movement keys, then
 * editing keys and typed characters. After any consumed key it ends the replace-on-first-key
 * state, calls edited() and redraws. The cursor, the selection ends and m_first (the first text
 * index shown) are all character indexes into the buffer, and draw() scrolls m_first to keep the
 * cursor within m_width cells. The history list is copied from FieldHistory when opened and added
 * to by commit(), which the destructor calls unless the dialog ended with 27.
 */
#include "dialogs/StringField.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "console/CConsole.h"
#include "console/KeyCodes.h"
#include "dialogs/Clipboard.h"
#include "dialogs/Dialog.h"
#include "dialogs/FieldHistory.h"
#include "foundation/TObjectStore.h"

namespace {

constexpr int kLongestText = 32767;
constexpr wchar_t kHistoryArrow = 0x2193;

bool isWordChar(wchar_t c) {
    return std::iswalnum(static_cast<wint_t>(c)) || c == L'_';
}

// Used for selected cells: 0x1F becomes 0xF1.
uint8_t swapNibbles(uint8_t a) {
    return static_cast<uint8_t>((a << 4) | (a >> 4));
}

} // namespace

StringField::StringField(Dialog* dialog, int x, int y, Westring* buffer, int width, int maxLength,
                         int history)
    : DialogElement(dialog, x, y), m_buffer(buffer), m_width(std::max(1, width)),
      m_maxLength(maxLength < 0 ? kLongestText : maxLength), m_history(history) {
    // A fresh field starts with the cursor after the existing text.
    m_cursor = m_buffer->length();
}

StringField::~StringField() {
    if (added() && dialog()->result() != 27) commit();
}

bool StringField::hasHistory() const {
    // A history number outside 0 to kListCount - 1, or no current FieldHistory, means no history:
    // no arrow, no Alt+Down and no commit.
    return m_history >= 0 && m_history < FieldHistory::kListCount &&
           FieldHistory::current() != nullptr;
}

void StringField::commit() {
    // Skips empty text and a repeat of the value this field last committed, so committing twice
    // adds one entry.
    if (!hasHistory() || text().empty() || text().sameAs(m_lastCommitted)) return;
    FieldHistory::current()->add(m_history, text());
    m_lastCommitted = text();
}

// ---- Drawing ---------------------------------------------------------------

void StringField::scrollToCursor() {
    // Clamp first, then slide the window. Example: with width 10, cursor 25 and m_first 0, m_first
    // becomes 16 and indexes 16 to 25 are shown.
    m_cursor = std::clamp(m_cursor, 0, text().length());
    if (m_first > m_cursor) m_first = m_cursor;
    if (m_cursor >= m_first + m_width) m_first = m_cursor - m_width + 1;
}

void StringField::draw() {
    scrollToCursor();
    const uint8_t normal = dialog()->colour(1);
    const int length = text().length();
    // m_width text cells, an optional history arrow, and a zero cell that ends the row.
    std::vector<Cell> cells(m_width + 2);
    for (int i = 0; i < m_width; ++i) {
        const int at = m_first + i;
        // Cells past the end of the text are never shown as selected.
        const bool selected = hasSelection() && at >= m_selStart && at < m_selEnd && at < length;
        cells[i] = {at < length ? static_cast<uint32_t>(text()[at]) : ' ',
                    selected ? swapNibbles(normal) : normal};
    }
    int n = m_width;
    if (hasHistory()) cells[n++] = {kHistoryArrow, dialog()->colour(0)};
    cells[n] = {0, 0};
    dialog()->writeCells(x(), y(), cells.data());
    if (hasFocus()) showCursorAt(x() + m_cursor - m_first, y());
}

// ---- Editing helpers -------------------------------------------------------

void StringField::moveCursor(int position, bool extend) {
    position = std::clamp(position, 0, text().length());
    if (!extend) {
        clearSelection();
        m_cursor = position;
        return;
    }
    // The first extending move anchors the selection at the cursor.
    if (!m_selecting) {
        m_selecting = true;
        m_selStart = m_selEnd = m_cursor;
        m_anchorAtStart = true;
    }
    // The anchor stays fixed while the cursor is the moving end. m_anchorAtStart records which end
    // is the anchor as the cursor crosses it. Example: with anchor 5, moving to 2 gives 2 to 5
    // with the anchor at the end.
    const int anchor = m_anchorAtStart ? m_selStart : m_selEnd;
    m_anchorAtStart = position >= anchor;
    m_selStart = std::min(anchor, position);
    m_selEnd = std::max(anchor, position);
    m_cursor = position;
}

void StringField::deleteRange(int from, int to) {
    // Both ends are clamped and to is kept at or after from, so a range that runs past the end or
    // is reversed deletes only what exists.
    from = std::clamp(from, 0, text().length());
    to = std::clamp(to, from, text().length());
    text().erase(from, to - from);
    m_cursor = from;
}

bool StringField::deleteSelection() {
    if (!hasSelection()) return false;
    deleteRange(m_selStart, m_selEnd);
    clearSelection();
    return true;
}

void StringField::copySelection() const {
    if (hasSelection()) Clipboard::program().copy(text().substr(m_selStart, m_selEnd - m_selStart));
}

void StringField::paste() {
    // A field holds one line: a multi-line clipboard gives its first line.
    const std::vector<Westring>& lines = Clipboard::program().lines();
    if (lines.empty()) return;
    const Westring& insert = lines.front();
    // In a fresh field a paste replaces the whole proposed text, as typing does.
    if (m_replaceOnFirstKey) {
        text().clear();
        m_cursor = 0;
        clearSelection();
    }
    // The paste replaces the selection, so the selection does not count
    // against the maximum.
    const int kept = text().length() - (hasSelection() ? m_selEnd - m_selStart : 0);
    // An oversized paste is refused whole, not cut. Example: with max 10, a text of 8 with 3
    // selected keeps 5, so up to 5 characters fit.
    if (kept + insert.length() > m_maxLength) return;
    deleteSelection();
    text().insert(m_cursor, insert.c_str());
    m_cursor += insert.length();
}

// Skips the non-word characters left of the cursor, then the word before them: from the end of
// "foo bar" the result is 4.
int StringField::previousWordStart() const {
    int p = m_cursor;
    while (p > 0 && !isWordChar(text()[p - 1]))
        --p;
    while (p > 0 && isWordChar(text()[p - 1]))
        --p;
    return p;
}

// Skips the rest of the current word, then the gap after it, landing on the next word's start or
// the end of the text.
int StringField::nextWordStart() const {
    const int length = text().length();
    int p = m_cursor;
    while (p < length && isWordChar(text()[p]))
        ++p;
    while (p < length && !isWordChar(text()[p]))
        ++p;
    return p;
}

// A fresh field drops its whole text on the first character; otherwise the selection is replaced.
// At maxLength the character is dropped, but a replaced selection stays deleted.
void StringField::typeCharacter(wchar_t c) {
    if (m_replaceOnFirstKey) {
        text().clear();
        m_cursor = 0;
        clearSelection();
    } else {
        deleteSelection();
    }
    if (text().length() >= m_maxLength) return;
    text().insert(m_cursor, c);
    ++m_cursor;
}

// ---- Keys ------------------------------------------------------------------

// Movement keys; their Shift forms extend the selection.
bool StringField::moveKey(uint32_t code) {
    // kbShiftFlag is stripped before matching, so each case handles both the plain and the Shift
    // form.
    const bool extend = (code & kbShiftFlag) != 0;
    switch (code & ~kbShiftFlag) {
    case kbHome:
        moveCursor(0, extend);
        return true;
    case kbEnd:
        moveCursor(text().length(), extend);
        return true;
    case kbLeft:
        moveCursor(m_cursor - 1, extend);
        return true;
    case kbRight:
        moveCursor(m_cursor + 1, extend);
        return true;
    case kbCtrlLeft:
        moveCursor(previousWordStart(), extend);
        return true;
    case kbCtrlRight:
        moveCursor(nextWordStart(), extend);
        return true;
    default:
        return false;
    }
}

// The default case types codes from 0x20 to 0xFFFF. Other codes, and Alt+Down without a history,
// are left unconsumed for the dialog.
bool StringField::editKey(uint32_t code) {
    switch (code) {
    case kbCtrlBackspace:
        deleteRange(previousWordStart(), m_cursor);
        break;
    case kbCtrlDel:
        deleteRange(m_cursor, nextWordStart());
        break;
    case kbBackspace:
        // Backspace and Del delete the selection if there is one, else one character; Del at the
        // end of the text erases nothing.
        if (!deleteSelection() && m_cursor > 0) deleteRange(m_cursor - 1, m_cursor);
        break;
    case kbDel:
        if (!deleteSelection()) deleteRange(m_cursor, m_cursor + 1);
        break;
    case kbCtrl('c'):
    case kbCtrlIns:
        copySelection();
        return true; // the selection stays
    case kbCtrl('x'):
    case kbShiftDel:
        copySelection();
        deleteSelection();
        break;
    case kbCtrl('v'):
    case kbShiftIns:
        paste();
        break;
    case kbCtrl('q'):
        m_literalNext = true;
        break;
    case kbAltDown:
        if (!hasHistory()) return false;
        openHistory();
        break;
    default:
        if (code >= 0x10000 || code < 0x20) return false;
        typeCharacter(static_cast<wchar_t>(code));
        break;
    }
    clearSelection();
    return true;
}

bool StringField::handleKey(uint32_t code) {
    bool consumed = true;
    // Codes of 0x10000 and above are not characters, so they are handled as keys and end the
    // Ctrl+Q state.
    if (m_literalNext && code < 0x10000) {
        // After Ctrl+Q every character code, control codes included, is text.
        m_literalNext = false;
        typeCharacter(static_cast<wchar_t>(code));
        clearSelection();
    } else {
        m_literalNext = false; // Ctrl+Q sets it again in editKey
        consumed = moveKey(code) || editKey(code);
    }
    if (!consumed) return false;
    // Any consumed key ends the replace-on-first-key state, movement keys included, so moving
    // first keeps the proposed text for editing.
    m_replaceOnFirstKey = false;
    edited();
    draw();
    return true;
}

// ---- Pointer ---------------------------------------------------------------

bool StringField::handlePointer(const DialogEvent& event) {
    if (event.row != y()) return false;
    // The cell just right of the field holds the history arrow; pressing it opens the list.
    if (event.column == x() + m_width && event.kind == DialogEvent::kLeftPress && hasHistory()) {
        dialog()->setFocus(index());
        openHistory();
        return true;
    }
    if (event.column < x() || event.column >= x() + m_width) return false;
    // Maps the column to a text index through the scroll offset; moveCursor clamps positions past
    // the end of the text.
    const int position = m_first + event.column - x();
    switch (event.kind) {
    case DialogEvent::kLeftPress:
    case DialogEvent::kDoubleClick:
        dialog()->setFocus(index());
        // Placing the cursor by hand means the text is being edited, not
        // replaced.
        m_replaceOnFirstKey = false;
        moveCursor(position, false);
        break;
    // Drag and release extend the selection from where the press put the cursor. Without the focus
    // they are consumed but change nothing.
    case DialogEvent::kLeftRelease:
    case DialogEvent::kLeftDrag:
        if (!hasFocus()) return true;
        moveCursor(position, true);
        break;
    // Other pointer events over the field are consumed without effect.
    default:
        return true;
    }
    draw();
    return true;
}

bool StringField::handleEvent(const DialogEvent& event) {
    if (event.kind == DialogEvent::kKey) return handleKey(event.code);
    if (event.isPointer()) return handlePointer(event);
    return false;
}

// ---- History ---------------------------------------------------------------

void StringField::openHistory() {
    FieldHistory* history = FieldHistory::current();
    if (!hasHistory()) return;
    // The entries are copied into a store the list box can read, and the last one is preselected;
    // an empty history leaves -1.
    TObjectStore<Westring> values;
    const size_t n = history->count(m_history);
    for (size_t i = 0; i < n; ++i)
        values.append(new Westring(history->value(m_history, i)));
    int selected = values.count() - 1;

    CConsole* console = CConsole::current();
    const int left = dialog()->originX() + x() - 1;
    int top = dialog()->originY() + y() + 1;
    constexpr int kHeight = 8;
    // Below the field when it fits, else above it.
    if (top + kHeight > console->rows()) top = std::max(0, dialog()->originY() + y() - kHeight);
    int result;
    {
        Dialog list(left, top, left + m_width + 1, top + kHeight - 1, colours[ccMenu]);
        list.addListBoxWestring(0, 0, 1, m_width, kHeight - 2, &values, &selected, 13);
        result = list.run();
    }
    // Only close code 13 with a valid choice copies the entry, cut to maxLength, and counts the
    // field as edited; any other result leaves the text unchanged.
    if (result == 13 && selected >= 0 && selected < values.count()) {
        text() = *values[selected];
        text().truncate(m_maxLength);
        m_cursor = text().length();
        m_replaceOnFirstKey = false;
        clearSelection();
        edited();
    }
    draw();
}
