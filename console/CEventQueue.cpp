#include "console/CConsole.h"

#include <cerrno>

void CConsole::CEventQueue::push(TEvent* event) {
    m_mutex.lock();
    append(event);
    m_mutex.unlock();
    m_wakeUp.signal();
}

std::unique_ptr<CConsole::TEvent> CConsole::CEventQueue::pop(uint32_t timeoutMs) {
    // The wake-up flag may be left set by an event already taken: then the
    // loop simply clears it and waits again. The queue lock is never held
    // while waiting.
    while (empty()) {
        if (timeoutMs == 0 || m_wakeUp.wait(timeoutMs) == ETIMEDOUT) return nullptr;
        m_wakeUp.reset();
    }
    m_mutex.lock();
    setCurrentIndex(0);
    TEvent* event = detach();
    m_mutex.unlock();
    return std::unique_ptr<TEvent>(event);
}

bool CConsole::CEventQueue::empty() const {
    return count() == 0;
}

int CConsole::CEventQueue::count() const {
    m_mutex.lock();
    const int n = TObjectStore<TEvent>::count();
    m_mutex.unlock();
    return n;
}

void CConsole::CEventQueue::clear() {
    m_mutex.lock();
    TObjectStore<TEvent>::clear();
    m_mutex.unlock();
}
