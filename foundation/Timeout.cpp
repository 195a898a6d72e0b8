/*
 * Turns a millisecond count into an absolute real-time deadline by splitting it into whole seconds
 * and leftover nanoseconds.
 */
#include "foundation/Timeout.h"

timespec Timeout::deadline(unsigned milliseconds) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return deadlineFrom(now, milliseconds);
}

timespec Timeout::deadlineFrom(const timespec& now, unsigned milliseconds) {
    timespec result;
    result.tv_sec = now.tv_sec + milliseconds / 1000;
    result.tv_nsec = now.tv_nsec + static_cast<long>(milliseconds % 1000) * 1000000L;
    // 900 ms now plus 250 ms gives 1,150,000,000 ns, carried to one more second and 150,000,000
    // ns.
    if (result.tv_nsec >= 1000000000L) {
        result.tv_sec += 1;
        result.tv_nsec -= 1000000000L;
    }
    return result;
}
