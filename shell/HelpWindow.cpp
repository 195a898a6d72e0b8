/*
 * Shows one help topic in a framed window and scrolls it by keyboard and mouse until Esc. The
 * constructor fetches the lines. run() hides the cursor, and open() builds the Win and draws it. A
 * loop then sends mouse events to handleMouse and keys to handleKey. All drawing works from m_top,
 * the first shown line, and m_visible, the number of text rows. The line scrolls move the Win
 * contents and repaint one row, while goTo repaints every row.
 */
#include "shell/HelpWindow.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "console/MouseEvent.h"
#include "console/Win.h"
#include "shell/HelpFile.h"
#include "shell/Settings.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr wchar_t kUpMark = 0x25B2;
constexpr wchar_t kDownMark = 0x25BC;
constexpr wchar_t kFrameSide = 0x2551;
constexpr unsigned kIndexTopic = 0;
// Between repeated mouse scroll steps when "ScrollDelay" is not set.
constexpr int kDefaultRepeatMs = 100;
constexpr int kPollMs = 10;

} // namespace

HelpWindow::HelpWindow(const HelpFile& help, unsigned topic) : m_help(help), m_topic(topic) {
    // When the file has neither the topic nor the last record, a short fixed notice is shown
    // instead.
    if (!m_help.findTopic(topic, m_lines)) m_lines = missingTopicLines();
}

HelpWindow::~HelpWindow() = default;

std::vector<Westring> HelpWindow::missingTopicLines() {
    return {Westring(), Westring(L"  No help is available for this topic.")};
}

void HelpWindow::open() {
    CConsole& console = *CConsole::current();
    m_textAttribute = colours[ccMessages];
    m_frameAttribute = colours[ccMessages];
    const int height = console.rows() - 5;
    m_win = std::make_unique<Win>(-1, -2, kWidth, height, m_textAttribute, m_frameAttribute);
    // A 25-row screen gives 18 text rows; max keeps a screen under 7 rows at zero, and drawAll and
    // drawScrollMarks then draw no text rows.
    m_visible = std::max(0, console.rows() - 7);
    drawBorderTexts();
    drawAll();
}

// Border texts are written on the frame: row -1 is the top border, row
// insideHeight() the bottom one, column -1 the left border.
void HelpWindow::drawBorderTexts() {
    // Columns are given as frame columns minus one because writeText counts from the inside; the
    // name lands at (74 - 8) / 2 - 1 = 32.
    m_win->writeText(3 - 1, -1, Westring(L" Help "), m_frameAttribute);
    const Westring name(L" Varnel ");
    m_win->writeText((kWidth - name.length()) / 2 - 1, -1, name, m_frameAttribute);
    m_win->writeText(58 - 1, m_win->insideHeight(), Westring(L" Esc to Exit "), m_frameAttribute);
}

void HelpWindow::drawLine(int row) {
    int index = m_top + row;
    Westring text = index < static_cast<int>(m_lines.size()) ? m_lines[index] : Westring();
    // Padding to the full text width overwrites whatever a longer line left in that row.
    text.truncate(kTextWidth);
    while (text.length() < kTextWidth)
        text += L' ';
    m_win->writeText(0, row, text, m_textAttribute);
}

void HelpWindow::drawScrollMarks() {
    if (m_visible <= 0) return;
    const int column = kTextWidth; // the right frame column, relative to the inside
    const bool above = m_top > 0;
    const bool below = m_top + m_visible < static_cast<int>(m_lines.size());
    wchar_t up[2] = {above ? kUpMark : kFrameSide, 0};
    wchar_t down[2] = {below ? kDownMark : kFrameSide, 0};
    m_win->writeText(column, 0, up, m_frameAttribute);
    m_win->writeText(column, m_visible - 1, down, m_frameAttribute);
}

void HelpWindow::drawAll() {
    CConsole& console = *CConsole::current();
    console.beginUpdate();
    for (int row = 0; row < m_visible; ++row)
        drawLine(row);
    drawScrollMarks();
    console.endUpdate();
}

// This is the top that puts the last line on the last row: 50 lines in 18 rows give 32, and a
// topic shorter than the window gives 0.
int HelpWindow::lastTop() const {
    return std::max(0, static_cast<int>(m_lines.size()) - m_visible);
}

void HelpWindow::goTo(int top) {
    // Only the lower bound is clamped here; pageDown and End pass tops already limited by lastTop,
    // while pageUp may pass a negative one.
    top = std::max(0, top);
    if (top == m_top) return;
    m_top = top;
    drawAll();
}

bool HelpWindow::lineUp() {
    if (m_top == 0) return false;
    --m_top;
    // Moves the shown rows by one with scroll and repaints only the uncovered row, not the whole
    // window.
    m_win->scroll(0, 0, kTextWidth, m_visible, -1);
    drawLine(0);
    drawScrollMarks();
    return true;
}

bool HelpWindow::lineDown() {
    if (m_top >= lastTop()) return false;
    ++m_top;
    m_win->scroll(0, 0, kTextWidth, m_visible, 1);
    drawLine(m_visible - 1);
    drawScrollMarks();
    return true;
}

bool HelpWindow::pageUp() {
    if (m_top == 0) return false;
    goTo(m_top - m_visible);
    return true;
}

bool HelpWindow::pageDown() {
    if (m_top >= lastTop()) return false;
    goTo(std::min(m_top + m_visible, lastTop()));
    return true;
}

// Returns false when the window is to close.
bool HelpWindow::handleKey(uint32_t key) {
    switch (key) {
    case kbEsc:
        return false;
    case kbF1:
        // The nested window runs its own loop, and this one resumes after its Esc; inside the
        // index itself, F1 does nothing.
        if (m_topic != kIndexTopic) HelpWindow(m_help, kIndexTopic).run();
        break;
    case kbHome:
        goTo(0);
        break;
    case kbEnd:
        goTo(lastTop());
        break;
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
    default:
        break;
    }
    return true;
}

void HelpWindow::handleMouse(const MouseEvent& mouse) {
    if (mouse.kind == MouseEvent::Wheel) {
        for (int i = 0; i < kWheelLines; ++i)
            mouse.wheel < 0 ? lineUp() : lineDown();
        return;
    }
    if (mouse.kind == MouseEvent::LeftRelease || mouse.kind == MouseEvent::RightRelease) return;
    const int x = mouse.column - m_win->originX();
    const int y = mouse.row - m_win->originY();
    if (x < 0 || x >= kTextWidth || y < 0 || y >= m_visible) return;
    const bool byPages =
        mouse.kind == MouseEvent::RightPress || mouse.kind == MouseEvent::RightDrag;
    // With 18 text rows, rows 0 to 5 scroll up, rows 12 to 17 scroll down and rows 6 to 11 do
    // nothing.
    if (y * 3 < m_visible)
        repeatScroll(-1, byPages);
    else if (y * 3 >= m_visible * 2)
        repeatScroll(1, byPages);
}

// One step, then another after each pause, while the button is held: the
// release (or a key) arrives as a queued event, which ends the repetition
// and is left for the key loop.
void HelpWindow::repeatScroll(int direction, bool byPages) {
    const int delay = settings().ScrollDelay > 0 ? settings().ScrollDelay : kDefaultRepeatMs;
    for (;;) {
        bool moved =
            direction < 0 ? (byPages ? pageUp() : lineUp()) : (byPages ? pageDown() : lineDown());
        // Repetition ends at the top or bottom, or as soon as any event is waiting.
        if (!moved || waitForEvent(delay)) return;
    }
}

bool HelpWindow::waitForEvent(int milliseconds) const {
    for (int waited = 0;; waited += kPollMs) {
        if (keyAvailable()) return true;
        // The event check comes before the time check, so an event already queued ends the wait at
        // once; a 100 ms delay polls 11 times.
        if (waited >= milliseconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}

void HelpWindow::run() {
    // The caller's cursor (a dialog's text field, the command line) would
    // blink through the help text: hide it while the window is up.
    CConsole& console = *CConsole::current();
    // The cursor size is saved here and put back after the loop, once the Win is gone.
    const int cursorSize = console.cursorSize();
    console.setCursorSize(0);
    open();
    for (;;) {
        MouseEvent mouse;
        uint32_t key = getKey(&mouse, -1);
        if (key == kbPointer) {
            handleMouse(mouse);
            continue;
        }
        if (!handleKey(key)) break;
    }
    m_win.reset();
    console.setCursorSize(cursorSize);
}
