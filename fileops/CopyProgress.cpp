/*
 * Keeps the byte count of one copy or move against its total and paints it into a console box.
 * start sets the total and takes the start time from the injected clock. show sizes the box to the
 * paths and writes the text rows, and add and takeBack move the count and repaint. Every row is
 * cached as drawn, so writeLine, drawBar and drawTimeLine write only when their text changes. The
 * time line is further limited to a new second, or a moved bar at most every kTimeLineInterval,
 * and stays off until start has stored a start time above zero.
 */
#include "fileops/CopyProgress.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/ShortenPath.h"
#include "shell/LocaleFormats.h"

#include <algorithm>
#include <cstdio>
#include <time.h>

namespace {

// Outer height of the box, passed to Win as the rows top to top + kHeight - 1; the text rows used
// here are 0 to 6.
constexpr int kHeight = 9;

// Leaves ten console columns free, so the path fits inside the box together with its margins.
Westring shortened(const Westring& path) {
    Westring text = path;
    shortenPath(text, CConsole::current()->columns() - 10);
    return text;
}

// Minutes are not wrapped into hours: 125 gives "2:05" and 3725 gives "62:05".
Westring minutesAndSeconds(long seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return Westring::fromUtf8(text);
}

} // namespace

CopyProgress::~CopyProgress() = default;

// A monotonic clock keeps elapsed time from jumping when the wall clock is changed.
double CopyProgress::now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void CopyProgress::start(uint64_t total) {
    m_total = total;
    m_done = 0;
    m_startTime = m_clock();
}

// The long double product keeps width * done from overflowing 64 bits. Width 30, done 1 and total
// 3 gives 10 cells. Done 5 and total 3 would give 50 cells, which is capped at 30. A total of zero
// gives 0 cells.
int CopyProgress::barCells(int width, uint64_t done, uint64_t total) {
    if (total == 0 || width <= 0) return 0;
    long double filled = static_cast<long double>(width) * done / total;
    return filled >= width ? width : static_cast<int>(filled);
}

// Elapsed 10.5, done 1,000,000 and total 3,000,000 gives seconds 10, rate 95238, remaining
// 2,000,000 and left = 10.5 / 1e6 * 2e6 = 21, so "Time: 0:10  BPS:  95238  ETA: 0:21", with the
// rate grouped by the locale. When done already exceeds total, remaining is 0 and the ETA is 0:00.
Westring CopyProgress::timeLine(double elapsed, uint64_t done, uint64_t total) {
    if (elapsed <= 0 || done == 0) return Westring();
    const long seconds = static_cast<long>(elapsed);
    const uint64_t rate = static_cast<uint64_t>(done / elapsed);
    const uint64_t remaining = total > done ? total - done : 0;
    const long left = static_cast<long>(elapsed / done * remaining);
    Westring text(L"Time: ");
    text += minutesAndSeconds(seconds);
    text += L"  BPS: ";
    Westring digits = localeFormats().groupDigits(rate);
    // Pads the grouped rate on the left to at least seven characters, so ETA stays in place while
    // the rate changes; a longer rate pushes it right.
    for (int i = digits.length(); i < 7; ++i)
        text += L' ';
    text += digits;
    text += L"  ETA: ";
    text += minutesAndSeconds(left);
    return text;
}

void CopyProgress::ensureWindow(int width) {
    // A box at least as wide is kept, so a shorter path never shrinks the box between entries;
    // only a wider request rebuilds it.
    if (m_window && m_width >= width) return;
    m_window.reset();
    CConsole* console = CConsole::current();
    // Centres vertically, then raises the box four rows and clamps at row 0: with 25 rows, (25 -
    // 9) / 2 - 4 = 4.
    int top = std::max(0, (console->rows() - kHeight) / 2 - 4);
    uint8_t attribute = colours[ccMessages];
    m_window = std::make_unique<Win>(-1, top, width, top + kHeight - 1, attribute, attribute);
    m_width = width;
    // Forgetting every cached row and bar state makes the next draw paint the fresh box
    // completely, since nothing on it matches the caches.
    m_lastFilled = -1;
    m_lastBarWidth = -1;
    m_lastTimeLine.clear();
    for (Westring& line : m_lines)
        line.clear();
}

void CopyProgress::writeLine(int row, const Westring& text) {
    // m_lines mirrors the screen, so an unchanged row costs nothing.
    if (m_lines[row].sameAs(text)) return;
    m_lines[row] = text;
    Win& win = *m_window;
    win.writeText(1, row, text);
    // Clearing the rest of the row removes the tail of a longer text drawn there before.
    win.clearToEndOfLine(win.attribute());
}

void CopyProgress::show(Operation operation, const Westring& source, const Westring& destination,
                        int index, int count) {
    Westring from = shortened(source);
    Westring to = shortened(destination);
    Westring counter;
    if (count > 1) {
        char text[48];
        std::snprintf(text, sizeof text, "(%d of %d)", index, count);
        counter = Westring::fromUtf8(text);
    }
    // The width is the largest of a minimum (39 copying, 35 moving) and the three texts.
    int width =
        std::max({operation == kCopying ? 39 : 35, from.length(), to.length(), counter.length()});
    // Rounds up to an even number and adds four: 40 gives 44 and 41 gives 46.
    width = (width + 1) / 2 * 2 + 4;
    ensureWindow(width);
    writeLine(0, Westring(operation == kCopying ? L"Copying" : L"Moving"));
    writeLine(1, from);
    writeLine(2, Westring(L"to"));
    writeLine(3, to);
    writeLine(4, counter);
    // drawBar reports whether the bar moved, which lets the time line follow it.
    drawTimeLine(drawBar());
}

void CopyProgress::add(uint64_t bytes) {
    m_done += bytes;
    // The count keeps growing with no box shown; only the drawing waits for show.
    if (!m_window) return;
    drawTimeLine(drawBar());
}

void CopyProgress::takeBack(uint64_t bytes) {
    // Clamps at zero instead of wrapping the unsigned count. Only the bar is redrawn; the time
    // line catches up on the next add or show.
    m_done = bytes > m_done ? 0 : m_done - bytes;
    if (m_window) drawBar();
}

// True when the bar was drawn anew.
bool CopyProgress::drawBar() {
    // The bar is four cells narrower than the box's outer width: a box of 44 gives 40 cells.
    const int width = m_width - 4;
    const int filled = barCells(width, m_done, m_total);
    // Both the cell count and the width are compared, because a rebuilt box changes the width even
    // when the share done is the same.
    if (filled == m_lastFilled && width == m_lastBarWidth) return false;
    m_lastFilled = filled;
    m_lastBarWidth = width;
    Westring bar;
    // With a total of zero the bar text stays empty, so the row is only cleared.
    if (m_total != 0) {
        for (int i = 0; i < width; ++i)
            bar += i < filled ? L'\x2588' : L'\x2591';
    }
    m_window->writeText(1, 5, bar);
    m_window->clearToEndOfLine(m_window->attribute());
    return true;
}

void CopyProgress::drawTimeLine(bool barMoved) {
    if (m_startTime <= 0) return;
    const double elapsed = m_clock() - m_startTime;
    // The rate and the time left follow the bar, so that they never lag
    // behind a bar that is nearly full, but at most a few times a second;
    // the clock part changes once a second. In between the formatting is
    // skipped.
    const long second = static_cast<long>(elapsed);
    // The line is due on a new whole second, when nothing has been drawn yet, or when the bar
    // moved and at least kTimeLineInterval has passed since the last drawn line.
    const bool due = second != m_lastSecond || m_lastTimeLine.empty() ||
                     (barMoved && elapsed - m_lastTimeLineAt >= kTimeLineInterval);
    if (!due) return;
    // Stored before the text is built, so an empty or unchanged result still waits for the next
    // second or the next bar movement.
    m_lastSecond = second;
    Westring text = timeLine(elapsed, m_done, m_total);
    if (text.empty() || text.sameAs(m_lastTimeLine)) return;
    m_lastTimeLine = text;
    m_lastTimeLineAt = elapsed;
    m_window->writeText(1, 6, text);
    m_window->clearToEndOfLine(m_window->attribute());
}

void CopyProgress::close() {
    // A zero width means the next show builds a new box, whatever the width it asks for.
    m_window.reset();
    m_width = 0;
}
