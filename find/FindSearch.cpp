/*
 * Starts, runs and stops FindWalk searches. The threaded walk is shared with its detached thread,
 * so the walk outlives a stop that gives up waiting for it.
 */
#include "find/FindSearch.h"

#include "find/FindWalk.h"
#include "shell/FilterExpression.h"

#include <cerrno>
#include <thread>

int FindSearch::stopWaitMs = 50;

int FindSearch::start(const FindQuery& query, Listener* listener) {
    stop();
    *m_stopRequested = false;
    // An invalid expression returns EINVAL before any walk exists, so no thread is started.
    if (!FilterExpression::isValid(query.expression)) return EINVAL;
    auto walk = std::make_shared<FindWalk>(m_results, query, listener, m_stopRequested);
    m_stopped = false;
    try {
        // The thread shares the walk, never this object.
        std::thread([walk] { walk->run(); }).detach();
    } catch (const std::system_error& error) {
        return error.code().value();
    }
    m_walk = std::move(walk);
    m_listener = listener;
    return 0;
}

int FindSearch::run(const FindQuery& query, Listener* listener) {
    FindWalk walk(m_results, query, listener, m_stopRequested);
    const int error = walk.run();
    m_stopped = walk.stopped();
    return error;
}

bool FindSearch::running() const {
    return m_walk && !m_walk->waitEnd(0);
}

void FindSearch::requestStop() {
    *m_stopRequested = true;
}

void FindSearch::stop() {
    if (!m_walk) return;
    *m_stopRequested = true;
    m_walk->requestStop();
    const bool ended = m_walk->waitEnd(stopWaitMs);
    const bool reported = m_walk->cutOff();
    // A walk that did not end in time counts as stopped, whatever it reports.
    m_stopped = !ended || m_walk->stopped();
    // A walk cut off before its end never says so itself.
    if (!reported && m_listener) m_listener->searchEnded(true);
    m_walk.reset();
    *m_stopRequested = false;
}
