/*
 * Keeps the view as a top item plus a highlighted row, the selection being top + row, written to
 * the caller's int after every consumed event. Keys and pointer events move the selection; draw
 * clamps it to the item count, scrolls the view to it, then repaints just the old and new rows or
 * the whole page. Closing goes through setResult with the close code, the key itself or the
 * dialog's default result.
 */
#include "dialogs/ListBoxBase.h"

#include <algorithm>
#include <unistd.h>

#include "console/CConsole.h"
#include "dialogs/Dialog.h"

namespace {
int g_scrollDelay = 0;
}

// Negative delays are stored as 0.
void ListBoxBase::setScrollDelay(int milliseconds) {
    g_scrollDelay = std::max(0, milliseconds);
}

int ListBoxBase::scrollDelay() {
    return g_scrollDelay;
}

ListBoxBase::ListBoxBase(Dialog* dialog, int x, int y, int width, int height, int itemCount,
                         int* selected, int closeCode)
    : DialogElement(dialog, x, y), m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_itemCount(std::max(0, itemCount)), m_selected(selected ? selected : &m_ownSelected),
      m_closeCode(closeCode) {
    // An empty list keeps the caller's -1 or 0.
    if (m_itemCount > 0 && *m_selected >= m_itemCount) *m_selected = m_itemCount - 1;
    // A selection past the first page starts on the last row: selection 7 in height 5 gives top 3,
    // row 4.
    if (*m_selected >= m_height) {
        m_top = *m_selected - m_height + 1;
        m_row = m_height - 1;
    } else {
        m_row = std::max(0, *m_selected);
    }
}

// ---- Drawing ---------------------------------------------------------------

void ListBoxBase::clampSelection() {
    int& s = *m_selected;
    // With no items a positive selection becomes 0 and a negative one stays.
    if (s >= m_itemCount && s > 0) s = std::max(0, m_itemCount - 1);
    if (s < 0 && m_itemCount > 0) s = 0;
}

// Moves the view so that the selection is visible; an empty list keeps its
// selection (-1 or 0) and shows its first page.
void ListBoxBase::placeSelection() {
    const int s = std::max(0, *m_selected);
    // The view scrolls only as far as needed: height 5, top 0, selection 7 gives row 7, so top
    // becomes 3 and row 4.
    if (m_top + m_row == s) return;
    m_row = s - m_top;
    if (m_row < 0) {
        m_top = s;
        m_row = 0;
    } else if (m_row >= m_height) {
        m_top = s - m_height + 1;
        m_row = m_height - 1;
    }
}

void ListBoxBase::drawRow(int row) {
    // Highlights only the selected row, only while focused, never past the last item.
    const bool current = row == m_row && hasFocus() && m_top + row < m_itemCount;
    drawItem(row, m_top + row, current ? colours[ccMenuHighlight] : colours[ccMenu]);
}

void ListBoxBase::drawText(int row, const Westring& text, uint8_t attribute) {
    Westring line = text.left(m_width);
    while (line.length() < m_width)
        line += L' ';
    dialog()->writeText(x(), y() + row, line, attribute);
}

void ListBoxBase::draw8(int row, const char* text, uint8_t attribute) {
    Estring line = Estring(text).left(m_width);
    if (line.length() < m_width) line += Estring::filled(' ', m_width - line.length());
    dialog()->write8(x(), y() + row, line.c_str(), attribute);
}

void ListBoxBase::draw() {
    clampSelection();
    placeSelection();
    CConsole::current()->beginUpdate();
    // With an unchanged top only the previous and new highlighted rows repaint; a moved top or
    // invalidate (last values -1) repaints every row.
    if (m_top == m_lastTop) {
        if (m_lastRow != m_row && m_lastRow >= 0 && m_lastRow < m_height) drawRow(m_lastRow);
        drawRow(m_row);
    } else {
        for (int r = 0; r < m_height; ++r)
            drawRow(r);
    }
    CConsole::current()->endUpdate();
    m_lastTop = m_top;
    m_lastRow = m_row;
    if (hasFocus()) hideCursor();
}

// ---- Keys ------------------------------------------------------------------

void ListBoxBase::setSelection(int index) {
    // An empty list keeps its selection.
    if (m_itemCount == 0) return;
    *m_selected = std::clamp(index, 0, m_itemCount - 1);
}

void ListBoxBase::pageUp() {
    // Top 12, height 5 gives top 7, keeping the row; near the start the first item is chosen.
    if (m_top - m_height < 0) {
        m_top = 0;
        m_row = 0;
    } else {
        m_top -= m_height;
    }
    *m_selected = std::min(m_top + m_row, std::max(0, m_itemCount - 1));
}

void ListBoxBase::pageDown() {
    if (m_itemCount == 0) return;
    // With 12 items and height 5, from top 0 (12 > 10) top becomes 5; from top 5 (12 <= 15) item
    // 11 is selected and draw places the view.
    if (m_itemCount <= m_top + 2 * m_height) {
        setSelection(m_itemCount - 1);
        return;
    }
    m_top += m_height;
    *m_selected = m_top + m_row;
}

void ListBoxBase::end() {
    if (m_itemCount == 0) return;
    // 12 items in height 5 give top 7, row 4.
    m_top = std::max(0, m_itemCount - m_height);
    *m_selected = m_itemCount - 1;
    m_row = *m_selected - m_top;
}

void ListBoxBase::endDialog(int result) {
    dialog()->setResult(result);
}

bool ListBoxBase::handleKey(uint32_t code) {
    switch (code) {
    case kbUp:
        setSelection(*m_selected - 1);
        break;
    case kbDown:
        setSelection(*m_selected + 1);
        break;
    case kbPgUp:
        pageUp();
        break;
    case kbPgDn:
        pageDown();
        break;
    case kbHome:
        setSelection(0);
        break;
    case kbEnd:
        end();
        break;
    case kbEnter:
        // Without a positive close code, Enter uses the dialog's default result, 13 unless a
        // default code is set.
        endDialog(m_closeCode > 0 ? m_closeCode : dialog()->defaultResult());
        break;
    default:
        // Only closeCode -1 turns unused keys into the dialog's result.
        if (m_closeCode != -1) return false;
        endDialog(static_cast<int>(code));
        break;
    }
    return true;
}

// ---- Events ----------------------------------------------------------------

void ListBoxBase::setItemCount(int count) {
    count = std::max(0, count);
    // Partial redraws stay right only if every visible row had and keeps an item: top 0, height 5,
    // 10 items becoming 8 needs none; becoming 3 forces one.
    const bool wasFull = m_top + m_height <= m_itemCount;
    const bool staysFull = m_top + m_height <= count;
    m_itemCount = count;
    if (!(wasFull && staysFull)) invalidate();
}

bool ListBoxBase::handleEvent(const DialogEvent& event) {
    bool consumed = false;
    switch (event.kind) {
    case DialogEvent::kKey:
        consumed = handleKey(event.code);
        break;
    case DialogEvent::kSetCount:
        setItemCount(static_cast<int>(event.code));
        consumed = true;
        break;
    // Repaints everything but reports unconsumed.
    case DialogEvent::kRefresh:
        invalidate();
        draw();
        return false;
    case DialogEvent::kLeftPress:
    case DialogEvent::kDoubleClick:
    case DialogEvent::kLeftRelease:
    case DialogEvent::kLeftDrag:
        consumed = handlePointer(event);
        break;
    default:
        return false;
    }
    if (!consumed) return false;
    // draw has clamped and placed the selection, so top + row is valid; an empty list keeps its
    // value.
    draw();
    *m_selected = m_itemCount > 0 ? m_top + m_row : *m_selected;
    return true;
}

// ---- Pointer ---------------------------------------------------------------

void ListBoxBase::autoScroll(int direction) {
    if (m_itemCount == 0) return;
    // First selects the visible edge row in the scroll direction, then steps one item at a time.
    const int lastVisible = std::min(m_top + m_height, m_itemCount) - 1;
    setSelection(direction < 0 ? m_top : lastVisible);
    draw();
    // Scroll one item per step until the user does something else.
    while (!keyAvailable()) {
        // Stops at the first or last page.
        if (direction < 0 ? m_top == 0 : m_top + m_height >= m_itemCount) break;
        m_top += direction;
        *m_selected += direction;
        draw();
        // Pauses between steps by the delay, in milliseconds.
        if (g_scrollDelay > 0) usleep(static_cast<useconds_t>(g_scrollDelay) * 1000);
    }
}

bool ListBoxBase::handlePointer(const DialogEvent& event) {
    const bool inColumns = event.column >= x() && event.column < x() + m_width;
    const int r = event.row - y();
    if (!inColumns) return false;
    // A click selects the item under it, or the last item when below the end.
    if (r >= 0 && r < m_height) {
        if (!focusable()) return false;
        dialog()->setFocus(index());
        if (m_itemCount > 0) setSelection(std::min(m_top + r, m_itemCount - 1));
        // A double click closes like Enter; with closeCode -1 a release also chooses.
        if (event.kind == DialogEvent::kDoubleClick)
            endDialog(m_closeCode > 0 ? m_closeCode : dialog()->defaultResult());
        else if (event.kind == DialogEvent::kLeftRelease && m_closeCode == -1)
            endDialog(dialog()->defaultResult());
        return true;
    }
    const bool scrolling =
        event.kind == DialogEvent::kLeftPress || event.kind == DialogEvent::kLeftDrag;
    if (!scrolling) return false;
    // A press or drag on the row above scrolls up; on the two rows below, down.
    if (r == -1) {
        autoScroll(-1);
        return true;
    }
    if (r == m_height || r == m_height + 1) {
        autoScroll(1);
        return true;
    }
    return false;
}
