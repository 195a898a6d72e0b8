#pragma once

#include "foundation/Timeout.h"

#include <atomic>
#include <pthread.h>

// A recursive mutex that knows its owner and how often the owner holds it.
//
// The count and the owner are written only by the thread that holds the
// system mutex; they are atomics so that other threads may read them
// (isLocked(), the owner test in unlock()) without a data race.
class Mutex {
public:
    Mutex();
    // Releases the holds of the destroying thread, if it owns the mutex;
    // a mutex must not be destroyed while another thread holds it.
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // 0 on success, else the system error (EBUSY for a failed try with a
    // 0 time-out, ETIMEDOUT when the deadline passed).
    int lock(unsigned timeoutMs = Timeout::Forever);
    // Releases one hold; does nothing unless the calling thread owns it.
    void unlock();
    bool isLocked() const { return m_count.load() > 0; }
    // True when the calling thread holds the mutex.
    bool isOwnedByCaller() const;
    int lockCount() const { return m_count.load(); }

private:
    pthread_mutex_t m_mutex;
    std::atomic<int> m_count{0};
    std::atomic<pthread_t> m_owner{};
};
