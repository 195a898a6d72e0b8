/*
 * Shows a centred four-row message window with a title and a count, and arms breakFlag for as long
 * as it lives. The destructor turns breakFlag off. update redraws the count and polls for a stop.
 */
#include "panels/TreeScanWindow.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "foundation/Westring.h"

#include <string>

TreeScanWindow::TreeScanWindow()
    : m_window(-1, -2, 24, 4, colours[ccMessages], colours[ccMessages]) {
    m_window.writeCentred(-1, Westring(L" Scanning directories "));
    update(0);
    breakFlag.store(BreakArmed);
}

TreeScanWindow::~TreeScanWindow() {
    breakFlag.store(BreakOff);
}

bool TreeScanWindow::update(int found) {
    Westring text = Westring::fromLatin1(std::to_string(found).c_str());
    m_window.clear(0, 1);
    m_window.writeCentred(0, text);
    CConsole* console = CConsole::current();
    // Without a current console, only a requested Break stops the scan.
    bool stop = breakFlag.load() == BreakRequested || (console && console->escapePressed());
    return stop;
}
