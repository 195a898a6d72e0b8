#pragma once

#include <functional>
#include <pthread.h>

// A handle to one worker thread. start() runs a function on a new thread;
// join() waits for it. The handle is empty (running() false) before start
// and after join. Destroying a handle whose thread was not joined joins it,
// so a worker can never outlive the object that owns its data.
class Thread {
public:
    using Function = void (*)(void* argument);

    Thread() = default;
    ~Thread() { join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs function(argument) on a new thread with default attributes.
    // Returns 0, EBUSY when this handle already has a thread, or the error of
    // pthread_create.
    int start(Function function, void* argument);
    int start(std::function<void()> function);
    // Waits for the thread to end and empties the handle; does nothing when
    // there is no thread.
    void join();
    bool running() const { return m_started; }
    // True when called on the thread this handle started.
    bool isCurrent() const;

private:
    pthread_t m_handle{};
    bool m_started = false;
};
