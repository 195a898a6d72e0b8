/*
 * Keeps the program's clipboard as lines. Every write (copy, append, setLines) ends in
 * offerToDesktop, and the reads lines and text first call refreshFromDesktop, so the desktop is
 * consulted only while useDesktop is on and a console exists. clear and empty touch neither the
 * desktop nor the console.
 */
#include "dialogs/Clipboard.h"

#include "console/CConsole.h"
#include "dialogs/SplitLines.h"

Clipboard& Clipboard::program() {
    // Built on first use and shared by every caller from then on.
    static Clipboard clipboard;
    return clipboard;
}

void Clipboard::copy(const Westring& text) {
    m_lines = splitLines(text);
    offerToDesktop();
}

void Clipboard::append(const Westring& text) {
    std::vector<Westring> more = splitLines(text);
    // With no lines yet the appended text becomes the contents; otherwise e.g. lines {"ab"} plus
    // "c\nd" give {"abc", "d"}.
    if (m_lines.empty()) {
        m_lines = std::move(more);
    } else {
        m_lines.back() += more.front();
        m_lines.insert(m_lines.end(), more.begin() + 1, more.end());
    }
    offerToDesktop();
}

void Clipboard::setLines(std::vector<Westring> lines) {
    m_lines = std::move(lines);
    offerToDesktop();
}

void Clipboard::clear() {
    m_lines.clear();
}

const std::vector<Westring>& Clipboard::lines() {
    refreshFromDesktop();
    return m_lines;
}

Westring Clipboard::text() {
    refreshFromDesktop();
    return joined();
}

Westring Clipboard::joined() const {
    Westring joined;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0) joined += L'\n';
        joined += m_lines[i];
    }
    return joined;
}

bool Clipboard::empty() const {
    // A single empty line also counts as empty.
    return m_lines.empty() || (m_lines.size() == 1 && m_lines[0].empty());
}

void Clipboard::offerToDesktop() {
    if (m_useDesktop && CConsole::current()) CConsole::current()->copyToClipboard(joined());
}

void Clipboard::refreshFromDesktop() {
    if (!m_useDesktop || !CConsole::current()) return;
    const Westring desktop = CConsole::current()->pasteFromClipboard();
    if (!desktop.empty()) m_lines = splitLines(desktop);
}
