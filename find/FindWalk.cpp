/*
 * Walks a directory tree breadth-first for one find query. run() compiles the filter expression,
 * seeds the work list with the start directory and drains it in searchAll. Each directory is
 * scanned either with a status for every entry or by names alone, depending on whether the
 * expression uses fields. Matches pass through an optional content search before addResult stores
 * them. Every touch of the store or the listener goes through outside(), which refuses once
 * cutOff() has run, and finish() reports the end and then wakes waitEnd().
 */
#include "find/FindWalk.h"

#include "console/CConsole.h"
#include "find/ContentSearch.h"
#include "find/FFEntryStore.h"
#include "foundation/FileNameCodec.h"
#include "panels/DirScanner.h"
#include "shell/FilterExpression.h"

#include <chrono>
#include <ctime>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Adds a slash only when the directory lacks one: "/usr" and "b" give "/usr/b", "/" and "b" give
// "/b", and an empty directory also gives "/b".
Westring childPath(const Westring& directory, const wchar_t* name) {
    Westring path = directory;
    if (path.empty() || path[path.length() - 1] != L'/') path += L'/';
    return path + name;
}

// True only for "." and ".."; names such as ".profile" or "..x" are ordinary entries.
bool isDotName(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

} // namespace

void (*FindWalk::beforeEachDirectory)() = nullptr;

FindWalk::FindWalk(FFEntryStore& results, const FindQuery& query, FindSearch::Listener* listener,
                   std::shared_ptr<const std::atomic<bool>> stopFlag)
    : m_results(results), m_query(query), m_listener(listener), m_stopFlag(std::move(stopFlag)) {}

// reach runs with m_gate held, so cutOff() cannot return while a reach is in progress; a refusal
// turns into a stop request that the next shouldStop() check sees.
template <class Reach> bool FindWalk::outside(Reach reach) {
    std::lock_guard<std::mutex> lock(m_gate);
    if (m_cut) {
        m_stopRequested = true;
        return false;
    }
    reach();
    return true;
}

// The predicate also covers a finish() that ran before this wait began; false means the timeout
// passed first.
bool FindWalk::waitEnd(int milliseconds) {
    std::unique_lock<std::mutex> lock(m_endMutex);
    return m_endChanged.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                 [this] { return m_ended; });
}

// Under the same lock that finish() holds when it sets m_endReported, so the answer cannot change
// after this returns.
bool FindWalk::cutOff() {
    std::lock_guard<std::mutex> lock(m_gate);
    m_cut = true;
    return m_endReported;
}

// A cut-off walk never reports its end, and m_endReported then stays false.
void FindWalk::finish() {
    if (m_listener) {
        const bool stopped = m_stopped.load();
        outside([&] {
            m_listener->searchEnded(stopped);
            m_endReported = true;
        });
    }
    // Set on every path through run(), a failed compile included, so waitEnd() callers are always
    // released.
    std::lock_guard<std::mutex> lock(m_endMutex);
    m_ended = true;
    m_endChanged.notify_all();
}

bool FindWalk::stopAsked() const {
    return m_stopRequested.load() || (m_stopFlag && m_stopFlag->load());
}

// Adds Break to stopAsked(); the scanners check only stopAsked() per entry, so Break is seen here
// between directories.
bool FindWalk::shouldStop() const {
    return stopAsked() || breakFlag.load() == BreakRequested;
}

int FindWalk::run() {
    FilterExpression filter;
    // A compile error skips the walk, but finish() still runs.
    int error = filter.compile(m_query.expression);
    if (error == 0) {
        std::unique_ptr<ContentSearch> content;
        if (!m_query.text.empty()) content = std::make_unique<ContentSearch>(m_query);
        // Fixed once, so date tests compare every entry against the same moment.
        m_now = static_cast<long>(time(nullptr));
        m_work.push_back(m_query.start);
        searchAll(filter, content.get());
        // Stopped means a directory was left part-way or directories were still queued.
        m_stopped = m_interrupted || !m_work.empty();
        m_work.clear();
    }
    finish();
    return error;
}

void FindWalk::searchAll(const FilterExpression& filter, ContentSearch* content) {
    while (!m_work.empty() && !shouldStop()) {
        const Westring directory = m_work.front();
        m_work.pop_front();
        // A refused listener call means the walk was cut off; the directory is not scanned.
        if (m_listener && !outside([&] { m_listener->directoryEntered(directory); })) break;
        if (beforeEachDirectory) beforeEachDirectory();
        searchDirectory(directory, filter, content);
        // An interrupted directory ends the whole walk, not only this directory.
        if (m_interrupted) break;
    }
}

void FindWalk::searchDirectory(const Westring& directory, const FilterExpression& filter,
                               ContentSearch* content) {
    // Comparing m_added tells whether this directory added results, so the listener hears at most
    // once per directory, with the store's total.
    const int64_t before = m_added;
    if (filter.usesFields())
        scanWithStatus(directory, filter, content);
    else
        scanByNames(directory, filter, content);
    if (m_added != before && m_listener)
        outside([&] {
            m_results.lock().lock();
            const int count = m_results.count();
            m_results.lock().unlock();
            m_listener->resultsAdded(count);
        });
}

// Every entry's status is taken: the expression looks at sizes, dates or
// attributes.
void FindWalk::scanWithStatus(const Westring& directory, const FilterExpression& filter,
                              ContentSearch* content) {
    DirScanner scanner;
    entry* e = nullptr;
    const unsigned mask = m_query.hidden ? unsigned(kScanDotNames) : 0u;
    for (int code = scanner.open(directory, L"*", mask, e); code == 0; code = scanner.next(e)) {
        if (isDotName(e->name())) continue;
        const Westring path = childPath(directory, e->name());
        // consider() returns false only when a content search was interrupted.
        if (!consider(*e, path, filter, content) || stopAsked()) {
            m_interrupted = true;
            break;
        }
    }
}

// Names alone decide: the directory's own record of each entry's type says
// where to descend, and only entries whose names match are looked at
// closer. Most of a name search's time would otherwise go to status calls.
void FindWalk::scanByNames(const Westring& directory, const FilterExpression& filter,
                           ContentSearch* content) {
    DIR* dir = opendir(FileNameCodec::toBytes(directory).c_str());
    // A directory that cannot be opened is skipped and the walk goes on.
    if (!dir) return;
    const int fd = dirfd(dir);
    const unsigned uid = geteuid(), gid = getegid();
    while (const dirent* d = readdir(dir)) {
        // A byte test before any conversion; with hidden files off, this also drops "." and "..".
        if (d->d_name[0] == '.' && !m_query.hidden) continue;
        const Westring name = FileNameCodec::toWide(d->d_name);
        if (isDotName(name.c_str())) continue;
        const Westring path = childPath(directory, name.c_str());
        // DT_UNKNOWN entries cannot be judged by name: they bypass the name test here and go
        // through consider(), which queues directories and applies the full filter.
        const bool unknown = d->d_type == DT_UNKNOWN;
        if (m_query.recurse && d->d_type == DT_DIR) m_work.push_back(path);
        FilterEntry view;
        view.name = name.c_str();
        // A view holding only the name is enough, since this scan is chosen only when the
        // expression uses no fields.
        if (!unknown && !filter.matches(view, m_now)) continue;
        int error = 0;
        std::unique_ptr<entry> e(
            DirScanner::makeEntry(fd, d->d_name, name.c_str(), name.length(), uid, gid, &error));
        if (!e) continue;
        // An entry the directory did not describe is handled as the scan with
        // status handles it.
        const bool handled =
            unknown ? consider(*e, path, filter, content) : considerMatch(*e, path, content);
        if (!handled || stopAsked()) {
            m_interrupted = true;
            break;
        }
    }
    closedir(dir);
}

bool FindWalk::consider(const entry& e, const Westring& path, const FilterExpression& filter,
                        ContentSearch* content) {
    // Directories reached through a link are not entered: a link to a parent
    // would send the search round for ever.
    if (m_query.recurse && e.isDirectory() && !e.isLink()) m_work.push_back(path);
    // A miss is not a failure: the entry simply is not a result, and a directory has already been
    // queued.
    if (!filter.matches(e.filterView(), m_now)) return true;
    return considerMatch(e, path, content);
}

bool FindWalk::considerMatch(const entry& e, const Westring& path, ContentSearch* content) {
    if (!content) {
        addResult(e, path, FindResult::kNoText);
        return true;
    }
    // Only regular files are searched for text; anything else is dropped without ending the walk.
    if (!S_ISREG(e.mode)) return true;
    const int64_t found = content->search(path);
    if (found == ContentSearch::kInterrupted) return false;
    // Other negative values add nothing.
    if (found >= 0 || found == ContentSearch::kOpenError) addResult(e, path, found);
    return true;
}

void FindWalk::addResult(const entry& e, const Westring& path, int64_t offset) {
    const bool added = outside([&] {
        m_results.lock().lock();
        m_results.add(e, path, offset);
        m_results.lock().unlock();
    });
    // Counts only entries the store really took, so a cut-off walk never tells the listener about
    // results it did not add.
    if (added) ++m_added;
}
