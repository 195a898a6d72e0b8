#pragma once

#include "find/FindQuery.h"
#include "find/FindSearch.h"
#include "foundation/Westring.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class FFEntryStore;
class FilterExpression;
class ContentSearch;
struct entry;

// One search over a directory tree: directories are taken from the front of
// a work list, their entries tested against the name expression and, for
// regular files, the containing text; matches go to the result store.
//
// Threads: run() runs on one thread, which may stay stuck in a status or
// read call for ever on a file system that stopped answering. The walk
// therefore reaches the result store and the listener only under its gate,
// and never again once cutOff() has returned: the owner may then forget the
// walk, which ends alone whenever its thread gets going again.
class FindWalk {
public:
    // Runs on the search thread before each directory is searched; null
    // outside tests, which hold a search up with it.
    static void (*beforeEachDirectory)();

    // `stopFlag`, when given, is the owner's: true asks the walk to end.
    FindWalk(FFEntryStore& results, const FindQuery& query, FindSearch::Listener* listener,
             std::shared_ptr<const std::atomic<bool>> stopFlag = nullptr);

    // Searches until done or stopped; 0, or EINVAL for an expression that
    // does not compile.
    int run();

    // Any thread.
    void requestStop() { m_stopRequested = true; }
    // True once run() has returned; waits at most `milliseconds` for it.
    bool waitEnd(int milliseconds);
    // Once ended: the walk stopped before it had looked everywhere.
    bool stopped() const { return m_stopped.load(); }
    // From now on the walk leaves the store and the listener alone. True
    // when it had already told the listener that it ended.
    bool cutOff();

private:
    bool stopAsked() const;
    bool shouldStop() const;
    void searchAll(const FilterExpression& filter, ContentSearch* content);
    void searchDirectory(const Westring& directory, const FilterExpression& filter,
                         ContentSearch* content);
    void scanWithStatus(const Westring& directory, const FilterExpression& filter,
                        ContentSearch* content);
    void scanByNames(const Westring& directory, const FilterExpression& filter,
                     ContentSearch* content);
    // False when the whole search must end (Break during a file).
    bool considerMatch(const entry& e, const Westring& path, ContentSearch* content);
    bool consider(const entry& e, const Westring& path, const FilterExpression& filter,
                  ContentSearch* content);
    void addResult(const entry& e, const Westring& path, int64_t offset);
    // Runs `reach` under the gate unless the walk is cut off; false then,
    // and the walk stops.
    template <class Reach> bool outside(Reach reach);
    void finish();

    FFEntryStore& m_results;
    const FindQuery m_query;
    FindSearch::Listener* const m_listener;
    std::deque<Westring> m_work;
    long m_now = 0;
    int64_t m_added = 0;        // results this search added
    bool m_interrupted = false; // a directory was left unfinished
    std::atomic<bool> m_stopRequested{false};
    const std::shared_ptr<const std::atomic<bool>> m_stopFlag;
    std::atomic<bool> m_stopped{false};

    std::mutex m_gate; // held while the walk reaches the store or the listener
    bool m_cut = false;
    bool m_endReported = false;
    std::mutex m_endMutex;
    bool m_ended = false;
    std::condition_variable m_endChanged;
};
