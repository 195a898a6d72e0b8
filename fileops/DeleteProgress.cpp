/*
 * Shows the path being deleted in a small box that only grows. Its width follows the longest
 * shortened path this object has shown, and the box is rebuilt with its title whenever a longer
 * one arrives. Showing the same path twice writes nothing, and close drops the box and the shown
 * path but keeps the longest length.
 */
#include "fileops/DeleteProgress.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/ShortenPath.h"

#include <algorithm>

namespace {

constexpr int kHeight = 4;

} // namespace

DeleteProgress::~DeleteProgress() = default;

void DeleteProgress::show(const Westring& path) {
    CConsole* console = CConsole::current();
    Westring name = path;
    shortenPath(name, console->columns() - 10);
    // m_longest is not reset by close, so a later box is at least as wide as any earlier one.
    m_longest = std::max(m_longest, name.length());
    // Rounds up to even and adds four: 37 gives 42.
    const int width = (m_longest + 1) / 2 * 2 + 4;
    if (!m_window || m_width < width) {
        m_window.reset();
        const int top = std::max(0, (console->rows() - kHeight) / 2 - 4);
        const uint8_t attribute = colours[ccMessages];
        m_window = std::make_unique<Win>(-1, top, width, top + kHeight - 1, attribute, attribute);
        m_width = width;
        m_window->writeCentred(0, Westring(L"Deleting the file"));
        m_shown.clear();
    }
    if (name.sameAs(m_shown)) return;
    m_shown = name;
    // One write of the whole padded line: clearing it first would show it
    // blank between the two paints.
    const int inside = m_window->insideWidth();
    // Centres the name in the inside width: inside 40 and name 31 give (40 - 31) / 2 = 4 leading
    // blanks. A longer name starts at column 0.
    const int left = std::max(0, (inside - name.length()) / 2);
    Westring line;
    while (line.length() < left)
        line += L' ';
    line += name;
    while (line.length() < inside)
        line += L' ';
    m_window->writeText(0, 1, line);
}

void DeleteProgress::close() {
    m_window.reset();
    m_width = 0;
    m_shown.clear();
}
