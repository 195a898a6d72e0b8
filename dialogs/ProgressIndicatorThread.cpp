/*
 * Drives the worker behind ProgressIndicatorThread: start runs work() on m_worker, and stop
 * signals m_stop and then joins the worker.
 */
#include "dialogs/ProgressIndicatorThread.h"

ProgressIndicatorThread::ProgressIndicatorThread(Timing timing) : m_timing(timing) {}

ProgressIndicatorThread::~ProgressIndicatorThread() {
    stop();
    // The window is deleted only after the worker has been joined, so update() cannot still be
    // drawing into it.
    m_window.reset();
}

int ProgressIndicatorThread::start() {
    return m_worker.start([this] { work(); });
}

void ProgressIndicatorThread::stop() {
    m_stop.signal();
    m_worker.join();
}

void ProgressIndicatorThread::work() {
    // A 0 from wait means the stop event fired, so an operation stopped within showAfterMs never
    // reaches update().
    if (m_stop.wait(m_timing.showAfterMs) == 0) return;
    for (;;) {
        update();
        if (m_stop.wait(m_timing.refreshMs) == 0) return;
    }
}
