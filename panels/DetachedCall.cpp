/*
 * Runs a call on a detached thread and waits for it in 20 ms steps, asking the caller's stop
 * condition between steps. The result comes back through an Outcome that both the thread and the
 * waiter hold, so whichever of them lets go last frees it. runOnce keeps a process-wide set of the
 * keys whose call is still running and refuses a new call under a busy key. A key leaves the set
 * only when its call returns.
 */
#include "panels/DetachedCall.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

struct Outcome {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = 0;
};

// The keys of runOnce calls whose thread has not returned yet.
std::mutex busyMutex;
std::set<std::string>& busyKeys() {
    static auto* keys = new std::set<std::string>; // never freed: stuck threads may outlive exit
    return *keys;
}

} // namespace

int DetachedCall::run(std::function<int()> call, const std::function<bool()>& stop, int stopped) {
    auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, call = std::move(call)] {
        int result = call();
        std::lock_guard<std::mutex> lock(outcome->mutex);
        outcome->result = result;
        outcome->finished = true;
        outcome->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(outcome->mutex);
    while (!outcome->done.wait_for(lock, std::chrono::milliseconds(20),
                                   [&] { return outcome->finished; })) {
        // stop() runs without the lock, so a slow stop check never blocks the thread that wants to
        // post its result.
        lock.unlock();
        bool give = stop();
        lock.lock();
        // A result that arrived while stop() ran wins over the stop.
        if (give && !outcome->finished) return stopped;
    }
    return outcome->result;
}

int DetachedCall::runOnce(const std::string& key, std::function<int()> call,
                          const std::function<bool()>& stop, int stopped) {
    {
        std::lock_guard<std::mutex> lock(busyMutex);
        // Example: a first runOnce("x") inserts the key and runs. A second runOnce("x") made while
        // that thread is still inside its call finds the key already present and returns `stopped`
        // without starting a thread.
        if (!busyKeys().insert(key).second) return stopped;
    }
    return run(
        [key, call = std::move(call)] {
            int result = call();
            // The key is erased on the worker thread once the call returns, even if the waiter
            // gave up long before.
            std::lock_guard<std::mutex> lock(busyMutex);
            busyKeys().erase(key);
            return result;
        },
        stop, stopped);
}

std::function<bool()> DetachedCall::after(int milliseconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The deadline is fixed when after() is called, not when the condition is first polled.
    return [deadline] { return std::chrono::steady_clock::now() >= deadline; };
}
