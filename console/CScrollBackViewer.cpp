/*
 * Shows the scroll-back buffer in a full-screen window and pages through it by key until Esc. The
 * constructor appends the rows now on the screen to the buffer and the destructor removes the same
 * number from its end, so those rows must still be last when the viewer closes. m_first is the
 * buffer index shown on window row 0. Every move keeps it between 0 and count() - m_height, then
 * redraws one row after a scroll or the whole window.
 */
#include "console/CScrollBackViewer.h"

#include "console/CConsole.h"
#include "console/CScrollBackBuffer.h"
#include "console/KeyCodes.h"

#include <algorithm>

void CScrollBackViewer::show(CScrollBackBuffer& buffer, uint8_t attribute) {
    CScrollBackViewer viewer(buffer, attribute);
    for (;;) {
        const uint32_t code = getKey(nullptr, -1);
        if (code == 0 || code == kbPointer || code == kbModifierChange) continue;
        if (!viewer.handleKey(code)) break;
    }
}

// The window is created over the screen first (the console is the current
// one), then the screen rows are appended: they are read from the screen the
// window has already saved, which is the same picture.
CScrollBackViewer::CScrollBackViewer(CScrollBackBuffer& buffer, uint8_t attribute)
    : Win(0, 0, CConsole::current()->columns() - 1, CConsole::current()->rows() - 1, -1),
      m_buffer(buffer), m_width(console().columns()), m_height(console().rows()) {
    setAttribute(attribute);
    if (m_height > 2) {
        for (int r = 0; r <= m_height - 3; ++r)
            m_buffer.saveScreenRow(console(), r);
        // Example: a 25-row console saves rows 0 to 22, so m_appended is 23 and rows 23 and 24
        // stay out.
        m_appended = m_height - 2;
    }
    // Starts at the last screenful: with 100 rows saved before and 23 appended, count() is 123 and
    // m_first is 98, showing rows 98 to 122.
    m_first = std::max(0, count() - m_height);
    drawAll();
}

CScrollBackViewer::~CScrollBackViewer() {
    m_buffer.removeLast(m_appended);
}

int CScrollBackViewer::count() const {
    return m_buffer.count();
}

void CScrollBackViewer::drawLine(int row) {
    const int index = m_first + row;
    if (index >= count()) {
        console().fillArea(0, row, m_width, 1, attribute());
        return;
    }
    CellString line = CellString::leftOf(*m_buffer[index], m_width);
    // The copy takes the saved row's default attribute, so padTo brings back the trimmed trailing
    // blanks in their own colour.
    line.setDefaultAttribute(m_buffer[index]->defaultAttribute());
    line.padTo(m_width);
    writeCellString(0, row, line);
}

void CScrollBackViewer::drawAll() {
    console().beginUpdate();
    for (int r = 0; r < m_height; ++r)
        drawLine(r);
    console().endUpdate();
}

bool CScrollBackViewer::handleKey(uint32_t code) {
    switch (code) {
    case kbEsc:
        return false;
    case kbUp:
        lineUp();
        break;
    case kbDown:
        lineDown();
        break;
    case kbPgUp:
        pageUp();
        break;
    case kbPgDn:
        pageDown();
        break;
    case kbHome:
        home();
        break;
    case kbEnd:
        end();
        break;
    default:
        break;
    }
    return true;
}

void CScrollBackViewer::lineUp() {
    if (m_first <= 0) return;
    --m_first;
    // Only the row uncovered at the top is redrawn; the rest is moved by the scroll.
    scroll(0, 0, m_width, m_height, -1);
    drawLine(0);
}

void CScrollBackViewer::lineDown() {
    if (m_first + m_height >= count()) return;
    ++m_first;
    scroll(0, 0, m_width, m_height, 1);
    drawLine(m_height - 1);
}

void CScrollBackViewer::pageUp() {
    if (m_first <= 0) return;
    // A page is two rows short of the window so that two rows stay in view: a height of 25 takes
    // m_first from 98 to 75.
    m_first = std::max(0, m_first - (m_height - 2));
    drawAll();
}

void CScrollBackViewer::pageDown() {
    if (m_first + m_height >= count()) return;
    // Clamped so that the last page ends on the last row: with count 123 and height 25, m_first 50
    // gives min(73, 98) = 73.
    m_first = std::min(m_first + m_height - 2, count() - m_height);
    drawAll();
}

void CScrollBackViewer::home() {
    if (m_first <= 0) return;
    m_first = 0;
    drawAll();
}

void CScrollBackViewer::end() {
    if (m_first + m_height >= count()) return;
    m_first = count() - m_height;
    drawAll();
}
