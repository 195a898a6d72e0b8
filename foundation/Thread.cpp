/*
 * Runs a std::function on a new pthread, passing it in a heap record that the new thread deletes
 * after the call; the function-pointer form wraps itself in such a lambda. join() resets the
 * handle so start() can run again.
 */
#include "foundation/Thread.h"

#include <cerrno>

namespace {

// Carries the function to the new thread, which frees it when done.
struct StartRecord {
    std::function<void()> function;
};

void* threadMain(void* argument) {
    StartRecord* record = static_cast<StartRecord*>(argument);
    record->function();
    delete record;
    return nullptr;
}

} // namespace

int Thread::start(Function function, void* argument) {
    return start([function, argument] { function(argument); });
}

int Thread::start(std::function<void()> function) {
    if (m_started) return EBUSY;
    StartRecord* record = new StartRecord{std::move(function)};
    int error = pthread_create(&m_handle, nullptr, threadMain, record);
    // On failure no thread exists to free the record, so it is freed here.
    if (error != 0) {
        delete record;
        return error;
    }
    m_started = true;
    return 0;
}

void Thread::join() {
    if (!m_started) return;
    pthread_join(m_handle, nullptr);
    m_started = false;
    m_handle = pthread_t{};
}

bool Thread::isCurrent() const {
    return m_started && pthread_equal(m_handle, pthread_self());
}
