#pragma once

#include "find/FindQuery.h"
#include "foundation/Mutex.h"
#include "foundation/Thread.h"
#include "foundation/Westring.h"

#include <atomic>
#include <deque>

class FFEntryStore;
class FilterExpression;
class ContentSearch;
struct entry;

// One search over a directory tree: directories are taken from the front of
// a work list, their entries tested against the name expression and, for
// regular files, the containing text; matches go to the result store.
//
// The search runs on its own thread (start) or on the caller's (run, for
// tools that need no dialog). The thread touches the store only under its
// lock and reports progress through the listener, never holding that lock
// while it calls.
class FindSearch {
public:
    // Called on the search thread.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void directoryEntered(const Westring& path) = 0;
        virtual void resultsAdded(int count) = 0;
        virtual void searchEnded(bool stopped) = 0;
    };

    explicit FindSearch(FFEntryStore& results) : m_results(results) {}
    ~FindSearch() { stop(); }
    FindSearch(const FindSearch&) = delete;
    FindSearch& operator=(const FindSearch&) = delete;

    // Starts a search on a new thread; a running one is stopped first.
    // 0, EINVAL for an expression that does not compile, or the error of
    // the thread start.
    int start(const FindQuery& query, Listener* listener);
    // Searches on the calling thread until done or stopped; 0 or EINVAL.
    int run(const FindQuery& query, Listener* listener = nullptr);
    // Asks the search to end and waits for its thread.
    void stop();
    // Any thread: true while a search has not yet ended.
    bool running() const { return m_running.load(); }
    // Any thread: the last search ended before it had looked everywhere.
    bool stopped() const { return m_stopped.load(); }
    void requestStop() { m_stopRequested = true; }
    bool stopRequested() const { return m_stopRequested.load(); }

private:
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

    FFEntryStore& m_results;
    FindQuery m_query;
    Listener* m_listener = nullptr;
    std::deque<Westring> m_work;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopped{false};
    long m_now = 0;
    int64_t m_added = 0;        // results this search added
    bool m_interrupted = false; // a directory was left unfinished
    Thread m_thread;
};
