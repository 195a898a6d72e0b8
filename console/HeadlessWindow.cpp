/*
 * Implements ConsoleWindow without a display for tests. m_shown is a columns-by-rows image of what
 * would be on screen. paint fills it from the console grid, copyPixels updates it from itself, and
 * gridResized resizes it. showsGrid compares it with the grid, and counters record paints, copies,
 * resizes and beeps. The title, icons and clipboard are only stored. A starvation guard on the
 * console lets starved() supply keys once scripted input runs out. It reports the first time
 * through the failure handler and aborts after kStarvationAbortCount calls. This state is read and
 * written under m_mutex.
 */
#include "console/HeadlessWindow.h"

#include "console/CConsole.h"
#include "foundation/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

HeadlessWindow::HeadlessWindow(CConsole& console) : m_console(console), m_starvationKeys{kbEsc} {
    m_failureHandler = [](const std::string& message) {
        std::fprintf(stderr, "HeadlessWindow: %s\n", message.c_str());
    };
    // The guard's lambda captures this, so the destructor removes it again.
    installGuard();
}

HeadlessWindow::~HeadlessWindow() {
    m_console.setStarvationGuard(0, nullptr);
}

void HeadlessWindow::installGuard() {
    m_console.setStarvationGuard(m_starvationLimitMs, [this] { return starved(); });
}

uint32_t HeadlessWindow::starved() {
    // The handler is copied under the lock and called after it is released, so a handler that
    // calls back into this window does not block on the non-recursive m_mutex.
    std::function<void(const std::string&)> report;
    uint32_t key;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // count is the number of earlier calls, so only the first call reports.
        const int count = m_starvations++;
        if (count == 0) report = m_failureHandler;
        if (count >= kStarvationAbortCount) {
            std::fprintf(stderr, "HeadlessWindow: the code keeps reading keys after the input "
                                 "ran out; giving up\n");
            std::abort();
        }
        // Keys are used in turn: with keys {A, B}, calls 0, 1 and 2 return A, B and A. An empty
        // list gives Esc.
        key = m_starvationKeys.empty() ? kbEsc : m_starvationKeys[count % m_starvationKeys.size()];
    }
    if (report) report("the code waits for a key, but the scripted input has run out");
    return key;
}

void HeadlessWindow::paint(int x, int y, int width, int height) {
    // A negative width gives an empty row buffer, and the buffer is allocated before the lock is
    // taken.
    std::vector<Cell> row(static_cast<size_t>(std::max(width, 0)));
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_paints;
    m_paintedCells += static_cast<long>(width) * height;
    // The grid may already have its new size while gridResized is still to
    // come: copy no more than the image holds.
    const int fit = std::min(width, m_columns - x);
    for (int r = y; r < y + height && r < m_rows && fit > 0; ++r) {
        const int copied = m_console.copyRow(x, r, fit, row.data());
        std::copy(row.begin(), row.begin() + copied,
                  m_shown.begin() + static_cast<size_t>(r) * m_columns + x);
    }
}

void HeadlessWindow::copyPixels(int x, int y, int width, int height, int destX, int destY) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_copies;
    // The source is copied out first, so overlapping rectangles, such as a scroll by one row, do
    // not read cells already overwritten.
    std::vector<Cell> source;
    for (int r = y; r < y + height; ++r) {
        for (int c = x; c < x + width; ++c)
            source.push_back(m_shown[static_cast<size_t>(r) * m_columns + c]);
    }
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c)
            m_shown[static_cast<size_t>(destY + r) * m_columns + destX + c] =
                source[static_cast<size_t>(r) * width + c];
    }
}

void HeadlessWindow::gridResized() {
    // The cell size is reported before the image is rebuilt at the console's new columns and rows.
    m_console.setCellSize(kCellWidth, kCellHeight);
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_resizes;
    m_columns = m_console.columns();
    m_rows = m_console.rows();
    // A fresh window is black, which looks exactly like the blank grid.
    m_shown.assign(static_cast<size_t>(m_columns) * m_rows, kBlankCell);
}

int HeadlessWindow::paintCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paints;
}

long HeadlessWindow::paintedCellCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paintedCells;
}

int HeadlessWindow::copyCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_copies;
}

int HeadlessWindow::resizeCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_resizes;
}

void HeadlessWindow::resetCounts() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paints = 0;
    m_paintedCells = 0;
    m_copies = 0;
    m_resizes = 0;
    m_beeps = 0;
}

Cell HeadlessWindow::shownCell(int x, int y) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reads outside the image return a blank cell.
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows) return kBlankCell;
    return m_shown[static_cast<size_t>(y) * m_columns + x];
}

bool HeadlessWindow::showsGrid() const {
    std::vector<Cell> row(static_cast<size_t>(m_console.columns()));
    std::lock_guard<std::mutex> lock(m_mutex);
    // A size mismatch, as before gridResized has run, counts as not showing the grid.
    if (m_columns != m_console.columns() || m_rows != m_console.rows()) return false;
    for (int r = 0; r < m_rows; ++r) {
        m_console.copyRow(0, r, m_columns, row.data());
        if (!std::equal(row.begin(), row.end(),
                        m_shown.begin() + static_cast<size_t>(r) * m_columns))
            return false;
    }
    return true;
}

void HeadlessWindow::setTitle(const Westring& title) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_title = title;
}

Westring HeadlessWindow::title() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_title;
}

void HeadlessWindow::setIcons(const std::vector<Estring>& files) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_icons = files;
}

std::vector<Estring> HeadlessWindow::icons() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_icons;
}

void HeadlessWindow::beep() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_beeps;
}

int HeadlessWindow::beepCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_beeps;
}

void HeadlessWindow::copyToClipboard(const Westring& text) {
    setClipboard(text);
}

Westring HeadlessWindow::pasteFromClipboard() {
    return clipboard();
}

Westring HeadlessWindow::clipboard() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clipboard;
}

void HeadlessWindow::setClipboard(const Westring& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clipboard = text;
}

void HeadlessWindow::setStarvationLimit(int milliseconds) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_starvationLimitMs = milliseconds;
    }
    // Installed again so the console uses the new limit; this runs after the lock is released.
    installGuard();
}

void HeadlessWindow::setFailureHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failureHandler = std::move(handler);
}

void HeadlessWindow::setStarvationKeys(std::vector<uint32_t> keys) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_starvationKeys = std::move(keys);
}

int HeadlessWindow::starvationCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_starvations;
}
