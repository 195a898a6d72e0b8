/*
 * Implements the manual-reset Event over one pthread mutex and condition variable guarding a
 * single flag. signal() sets the flag and broadcasts, reset() clears it, and wait() sleeps on the
 * condition until the flag is set or the time-out runs out.
 */
#include "foundation/Event.h"

#include <cerrno>

Event::Event() {
    pthread_mutex_init(&m_guard, nullptr);
    pthread_cond_init(&m_condition, nullptr);
}

Event::~Event() {
    pthread_cond_destroy(&m_condition);
    pthread_mutex_destroy(&m_guard);
}

void Event::signal() {
    pthread_mutex_lock(&m_guard);
    m_signalled = true;
    // Every waiter is woken: the flag stays set, so all of them may go on.
    pthread_cond_broadcast(&m_condition);
    pthread_mutex_unlock(&m_guard);
}

void Event::reset() {
    pthread_mutex_lock(&m_guard);
    m_signalled = false;
    pthread_mutex_unlock(&m_guard);
}

bool Event::isSignalled() const {
    pthread_mutex_lock(&m_guard);
    bool result = m_signalled;
    pthread_mutex_unlock(&m_guard);
    return result;
}

int Event::wait(unsigned timeoutMs) {
    timespec deadline{};
    // The deadline is fixed once, before locking, so wake-ups inside the loop do not push it
    // later.
    if (timeoutMs != 0 && timeoutMs != Timeout::Forever) deadline = Timeout::deadline(timeoutMs);
    int error = 0;
    pthread_mutex_lock(&m_guard);
    // The flag is checked again after every wake-up, because a condition wait may return without a
    // signal.
    while (!m_signalled && error == 0) {
        // A zero time-out only polls: an unset flag gives ETIMEDOUT at once, without sleeping.
        if (timeoutMs == 0)
            error = ETIMEDOUT;
        else if (timeoutMs == Timeout::Forever)
            pthread_cond_wait(&m_condition, &m_guard);
        else
            error = pthread_cond_timedwait(&m_condition, &m_guard, &deadline);
    }
    // A signal that arrived together with the time-out still counts.
    if (m_signalled) error = 0;
    pthread_mutex_unlock(&m_guard);
    return error;
}
