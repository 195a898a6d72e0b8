#include "panels/DetachedCall.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Outcome {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = 0;
};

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
        lock.unlock();
        bool give = stop();
        lock.lock();
        if (give && !outcome->finished) return stopped;
    }
    return outcome->result;
}
