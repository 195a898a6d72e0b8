#pragma once

#include <ctime>

// Millisecond time-outs shared by Mutex and Event: 0 means "do not wait",
// Timeout::Forever means "wait without limit", anything else is turned into
// an absolute deadline on the real-time clock at the moment of the call
// (the clock that pthread_mutex_timedlock and pthread_cond_timedwait use).
class Timeout {
public:
    static constexpr unsigned Forever = 0xFFFFFFFFu;

    // The real-time clock now plus `milliseconds`, nanoseconds normalised.
    static timespec deadline(unsigned milliseconds);
    // The same computed from a given start time (kept apart for testing).
    static timespec deadlineFrom(const timespec& now, unsigned milliseconds);
};
