#include "foundation/Mutex.h"

#include <cerrno>

Mutex::Mutex() {
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

Mutex::~Mutex() {
    // Destroying a locked mutex is undefined, so the owner's holds are all
    // given back rather than only one.
    while (isOwnedByCaller())
        unlock();
    pthread_mutex_destroy(&m_mutex);
}

int Mutex::lock(unsigned timeoutMs) {
    int error;
    if (timeoutMs == 0) {
        error = pthread_mutex_trylock(&m_mutex);
    } else if (timeoutMs == Timeout::Forever) {
        error = pthread_mutex_lock(&m_mutex);
    } else {
        timespec deadline = Timeout::deadline(timeoutMs);
        error = pthread_mutex_timedlock(&m_mutex, &deadline);
    }
    if (error != 0) return error;
    m_owner.store(pthread_self());
    m_count.fetch_add(1);
    return 0;
}

void Mutex::unlock() {
    if (!isOwnedByCaller()) return;
    m_count.fetch_sub(1);
    pthread_mutex_unlock(&m_mutex);
}

bool Mutex::isOwnedByCaller() const {
    // The owner field can only name the caller if the caller stored it, so
    // reading it while another thread holds the mutex is safe.
    return m_count.load() > 0 && pthread_equal(m_owner.load(), pthread_self());
}
