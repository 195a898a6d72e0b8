/*
 * Gives directory reads their console feedback. start and stop own the DirReadProgress window
 * through a unique_ptr, the break methods switch the shared break flag between its states, and
 * showError removes any progress window before it shows the message box.
 */
#include "panels/ConsoleDirReadFeedback.h"

#include "console/CConsole.h"
#include "dialogs/MessageBox.h"
#include "panels/DirReadProgress.h"

ConsoleDirReadFeedback::ConsoleDirReadFeedback() = default;
ConsoleDirReadFeedback::~ConsoleDirReadFeedback() = default;

void ConsoleDirReadFeedback::start(const volatile int* count) {
    // The old window is destroyed first, so its thread has ended before the new window's thread
    // starts.
    m_progress.reset();
    m_progress = std::make_unique<DirReadProgress>(count);
}

void ConsoleDirReadFeedback::stop() {
    m_progress.reset();
}

void ConsoleDirReadFeedback::armBreak() {
    breakFlag.store(BreakArmed);
}

void ConsoleDirReadFeedback::disarmBreak() {
    breakFlag.store(BreakOff);
}

bool ConsoleDirReadFeedback::breakRequested() {
    return breakFlag.load() == BreakRequested;
}

void ConsoleDirReadFeedback::showError(const Westring& path, int code) {
    // The progress window is removed first, so it is no longer drawn while the box is shown.
    stop();
    messageBox(readErrorText(code), path, mbOk);
}
