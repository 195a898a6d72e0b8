/*
 * Break stops at once; Esc counts only after one second, and m_slow latches that.
 */
#include "panels/WaitInterrupt.h"

#include "console/CConsole.h"
#include "panels/DirReadFeedback.h"

bool WaitInterrupt::requested() {
    if (m_feedback.breakRequested()) return true;
    if (!m_slow) m_slow = std::chrono::steady_clock::now() - m_started > std::chrono::seconds(1);
    return m_slow && escapePressed();
}
