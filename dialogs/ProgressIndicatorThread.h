#pragma once

#include <atomic>
#include <memory>

#include "console/Win.h"
#include "foundation/Event.h"
#include "foundation/Thread.h"

// When the progress window appears, and how often it is redrawn.
struct ProgressTiming {
    unsigned showAfterMs = 1000;
    unsigned refreshMs = 250;
};

// Shows a progress window for an operation only when it takes longer than a
// moment: a worker thread waits showAfterMs (one second), and if the
// operation has not finished by then calls update() every refreshMs (250 ms)
// until stopped. update() creates the window on its first call.
//
// The operation runs on the application thread between start() and stop()
// and only updates the counters the subclass reads; update() draws on the
// worker thread.
//
// Subclasses call start() at the end of their constructor and stop() at the
// start of their destructor, so the worker never calls update() on a
// half-built or half-destroyed object. The base destructor stops the worker
// (again, harmlessly) before deleting the window.
class ProgressIndicatorThread {
public:
    using Timing = ProgressTiming;

    explicit ProgressIndicatorThread(Timing timing = Timing());
    virtual ~ProgressIndicatorThread();
    ProgressIndicatorThread(const ProgressIndicatorThread&) = delete;
    ProgressIndicatorThread& operator=(const ProgressIndicatorThread&) = delete;

    // Signals the worker and waits for it to end.
    void stop();
    // Any thread: true once update() has created the window.
    bool windowShown() const { return m_windowShown.load(); }

protected:
    // Starts the worker; returns 0 or the error of the thread start.
    int start();
    // Worker thread.
    virtual void update() = 0;

    Win* window() const { return m_window.get(); }
    void setWindow(std::unique_ptr<Win> window) {
        m_window = std::move(window);
        m_windowShown.store(m_window != nullptr);
    }

private:
    void work();

    Timing m_timing;
    // Written by the worker; other threads look at m_windowShown instead.
    std::unique_ptr<Win> m_window;
    std::atomic<bool> m_windowShown{false};
    Event m_stop;
    Thread m_worker;
};
