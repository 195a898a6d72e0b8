/*
 * Runs a DirScanner over one directory on a detached thread and passes its entries to the owner
 * through a Shared block that both of them hold. The thread records the open's result, publishes
 * each entry under the mutex and then marks the end. The owner waits on the condition variable and
 * takes the entries in batches. abandon only sets a flag: the thread notices it at its next
 * publish, deletes that entry and stops, and the Shared destructor frees whatever was never taken.
 */
#include "panels/DirReadWorker.h"

#include "panels/DirScanner.h"
#include "panels/Entry.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

void (*DirReadWorker::afterEachScan)() = nullptr;

// What the reading thread and its caller share; the last of the two to let
// go frees it, with any entries nobody took.
struct DirReadWorker::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<entry*> ready;
    // Stays -1 until the open returns.
    int openCode = -1;
    bool finished = false;
    bool abandoned = false;

    ~Shared() {
        // Frees entries that were published but never taken, on whichever side drops the last
        // reference.
        for (entry* e : ready) delete e;
    }

    // Hands one entry over; false when nobody wants more.
    bool publish(entry* e) {
        std::lock_guard<std::mutex> lock(mutex);
        // Nobody will take the entry, so it is freed here, and the false return makes run stop
        // scanning.
        if (abandoned) {
            delete e;
            return false;
        }
        ready.push_back(e);
        changed.notify_all();
        return true;
    }

    void setOpenCode(int code) {
        std::lock_guard<std::mutex> lock(mutex);
        openCode = code;
        changed.notify_all();
    }

    void finish() {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        changed.notify_all();
    }
};

DirReadWorker::DirReadWorker(const Westring& directory) : m_shared(std::make_shared<Shared>()) {
    // The thread gets its own copies of the shared_ptr and the directory name, so this object may
    // be destroyed while the thread still runs.
    std::thread(run, m_shared, directory).detach();
}

DirReadWorker::~DirReadWorker() {
    abandon();
}

void DirReadWorker::wait(int milliseconds) {
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    // The wait ends early on new entries, on the end, or on a failed open (a positive code). A
    // successful open (0) does not end it alone, because entries or the end follow it.
    m_shared->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] {
        return !m_shared->ready.empty() || m_shared->finished || m_shared->openCode > 0;
    });
}

void DirReadWorker::take(std::vector<entry*>& out) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // The pointers pass to the caller, and clearing the list keeps the Shared destructor from
    // deleting them.
    out.insert(out.end(), m_shared->ready.begin(), m_shared->ready.end());
    m_shared->ready.clear();
}

int DirReadWorker::openCode() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->openCode;
}

bool DirReadWorker::finished() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->finished;
}

void DirReadWorker::abandon() {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->abandoned = true;
}

void DirReadWorker::run(std::shared_ptr<Shared> shared, Westring directory) {
    DirScanner scanner;
    entry* e = nullptr;
    // kScanAllocate makes each entry a separate object that can outlive the scanner, which is
    // destroyed when run returns. kScanDotNames keeps names that begin with ".".
    int code = scanner.open(directory, L"*", kScanAllocate | kScanDotNames, e);
    shared->setOpenCode(code);
    // The loop ends on any nonzero code (kScanEnd or an errno value) or on a missing entry.
    while (code == 0 && e) {
        if (DirReadWorker::afterEachScan) DirReadWorker::afterEachScan();
        if (!shared->publish(e)) break;
        code = scanner.next(e);
    }
    // Reached on every path, so a waiting owner is woken instead of sitting out its timeout.
    shared->finish();
}
