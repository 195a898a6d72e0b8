#pragma once

#include "foundation/Timeout.h"

#include <pthread.h>

// A manual-reset event: once signalled it stays signalled until reset(), so
// a signal given before anyone waits is not lost. A worker that loops on an
// event resets it after waking and then looks at the shared state.
class Event {
public:
    Event();
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Sets the flag and wakes every thread waiting for it.
    void signal();
    void reset();
    bool isSignalled() const;
    // 0 when the flag is or becomes set; ETIMEDOUT when the time-out (0
    // meaning "do not wait") passes first.
    int wait(unsigned timeoutMs = Timeout::Forever);

private:
    mutable pthread_mutex_t m_guard;
    pthread_cond_t m_condition;
    bool m_signalled = false;
};
