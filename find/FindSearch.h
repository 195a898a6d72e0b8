#pragma once

#include "find/FindQuery.h"
#include "foundation/Westring.h"

#include <atomic>
#include <memory>

class FFEntryStore;
class FindWalk;

// Runs searches over a directory tree (FindWalk) on a thread of their own
// (start) or on the caller's (run, for tools that need no dialog).
//
// A search thread stuck on a file system that stopped answering is never
// waited for: stop() gives it a moment to end and otherwise cuts it off from
// the store and the listener and leaves it to end alone.
class FindSearch {
public:
    // Called on the search thread (searchEnded may also come from stop(),
    // on its caller's thread, for a search that was cut off).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void directoryEntered(const Westring& path) = 0;
        virtual void resultsAdded(int count) = 0;
        virtual void searchEnded(bool stopped) = 0;
    };

    // How long stop() waits for a search to end before it cuts it off.
    static int stopWaitMs;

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
    // Asks the search to end and waits for it at most stopWaitMs.
    void stop();
    // True while a search has not yet ended (the owner's thread).
    bool running() const;
    // The last search ended before it had looked everywhere.
    bool stopped() const { return m_stopped.load(); }
    // Any thread.
    void requestStop();
    bool stopRequested() const { return m_stopRequested->load(); }

private:
    FFEntryStore& m_results;
    std::shared_ptr<FindWalk> m_walk; // the threaded search not yet stopped
    Listener* m_listener = nullptr;
    // Shared with each search; the pointer itself never changes, so any
    // thread may use it.
    const std::shared_ptr<std::atomic<bool>> m_stopRequested =
        std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> m_stopped{false};
};
