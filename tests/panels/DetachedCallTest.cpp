// A call that never returns, as a status call on a file system whose server
// went away: the caller gets its thread back when told to stop, and a stuck
// call is not started again under the same key.
#include "panels/DetachedCall.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Holds every call that waits on it until release(); shared with the
// threads, which may outlive the test.
class Latch {
public:
    void wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    int waiting() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_waiting;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_waiting = 0;
};

TEST(DetachedCall, StopEndsTheWaitForACallThatNeverReturns) {
    auto latch = std::make_shared<Latch>();
    std::atomic<int> polls{0};
    const int result = DetachedCall::run(
        [latch] {
            latch->wait();
            return 7;
        },
        [&] { return ++polls >= 3; }, -1);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(polls.load(), 3);
    latch->release();
}

TEST(DetachedCall, QuickCallGivesItsResultWithoutAskingToStop) {
    EXPECT_EQ(DetachedCall::run([] { return 42; }, [] { return true; }, -1), 42);
}

TEST(DetachedCall, StuckKeyIsNotAskedAgainUntilItsCallReturns) {
    auto latch = std::make_shared<Latch>();
    auto stuck = [latch] {
        latch->wait();
        return 0;
    };
    EXPECT_EQ(DetachedCall::runOnce("stuck", stuck, DetachedCall::after(10), -1), -1);
    auto asked = std::make_shared<std::atomic<int>>(0);
    auto quick = [asked] { return ++*asked; };
    // The same key gives up at once and does not call; another key calls.
    EXPECT_EQ(DetachedCall::runOnce(
                  "stuck", quick, [] { return false; }, -1),
              -1);
    EXPECT_EQ(asked->load(), 0);
    EXPECT_EQ(DetachedCall::runOnce(
                  "other", quick, [] { return false; }, -1),
              1);
    EXPECT_EQ(latch->waiting(), 1);
    latch->release();
    int result = -1;
    for (int i = 0; i < 500 && result < 0; ++i) {
        result = DetachedCall::runOnce(
            "stuck", quick, [] { return false; }, -1);
        if (result < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(result, 2);
}

TEST(DetachedCall, FetchFillsTheValueOnlyWhenTheCallReturned) {
    int value = 5;
    EXPECT_EQ(DetachedCall::fetch<int>(
                  "fetch", [](int& out) { return out = 9, 0; }, value, [] { return false; }, -1),
              0);
    EXPECT_EQ(value, 9);
    auto latch = std::make_shared<Latch>();
    auto stuck = [latch](int& out) {
        latch->wait();
        out = 1;
        return 0;
    };
    EXPECT_EQ(DetachedCall::fetch<int>("fetch", stuck, value, DetachedCall::after(10), -1), -1);
    EXPECT_EQ(value, 9);
    latch->release();
    // The key is free again once the stuck call has returned.
    int result = -1;
    for (int i = 0; i < 500 && result < 0; ++i) {
        result = DetachedCall::runOnce(
            "fetch", [] { return 0; }, [] { return false; }, -1);
        if (result < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(result, 0);
}

} // namespace
