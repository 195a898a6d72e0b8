/*
 * Holds the shared operation state and the replaceable Esc check that shouldStop() polls.
 */
#include "fileops/OperationState.h"

#include "console/CConsole.h"

namespace {

// Gives false when no console is current.
bool consoleEscape() {
    CConsole* console = CConsole::current();
    return console && console->escapePressed();
}

OperationState::EscapeCheck s_escapeCheck = consoleEscape;

} // namespace

OperationState::State OperationState::s_state = OperationState::kIdle;

bool OperationState::shouldStop() {
    if (s_state == kCancelRequested) return true;
    // A detected Esc becomes a lasting cancel request, so later calls return true without polling
    // again.
    if (s_escapeCheck && s_escapeCheck()) {
        s_state = kCancelRequested;
        return true;
    }
    return false;
}

void OperationState::setEscapeCheck(EscapeCheck check) {
    // A null argument puts back the console default, so the check is never null.
    s_escapeCheck = check ? check : consoleEscape;
}

OperationState::EscapeCheck OperationState::escapeCheck() {
    return s_escapeCheck;
}
