/*
 * Exercises Event, Thread and Timeout. An event stays signalled until reset and wakes every
 * waiter. A thread handle runs one function at a time and can start again after join. Deadlines
 * add milliseconds to a timespec, carrying nanoseconds into seconds.
 */
#include "foundation/Event.h"
#include "foundation/Thread.h"
#include "foundation/Timeout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

// Upper bound for waits that a signal should end first; it is reached only if the signal is lost.
static constexpr unsigned kGenerous = 10000;

// A zero timeout polls the state and returns at once.
TEST(SyncEvent, ZeroTimeoutDoesNotWait) {
    Event event;
    EXPECT_EQ(event.wait(0), 110);
    event.signal();
    EXPECT_EQ(event.wait(0), 0);
    // Manual reset: waiting does not clear it.
    EXPECT_EQ(event.wait(0), 0);
    event.reset();
    EXPECT_EQ(event.wait(0), ETIMEDOUT);
}

TEST(SyncEvent, TimedWaitExpiresWhenNobodySignals) {
    Event event;
    EXPECT_EQ(event.wait(30), ETIMEDOUT);
    EXPECT_FALSE(event.isSignalled());
}

// The signal may land before or after either waiter starts waiting; both succeed only because it
// stays set.
TEST(SyncEvent, SignalFromAnotherThreadWakesEveryWaiter) {
    Event go;
    std::atomic<int> woken{0};
    std::atomic<int> failures{0};
    auto waiter = [&] {
        if (go.wait(kGenerous) == 0)
            ++woken;
        else
            ++failures;
    };
    Thread a, b;
    a.start(waiter);
    b.start(waiter);
    go.signal();
    a.join();
    b.join();
    EXPECT_EQ(woken.load(), 2);
    EXPECT_EQ(failures.load(), 0);
}

// Joining first makes the signal surely precede the wait, so a lost signal would hang this Forever
// wait.
TEST(SyncEvent, SignalBeforeWaitIsNotLost) {
    Event ready;
    Thread signaller;
    signaller.start([&] { ready.signal(); });
    signaller.join();
    EXPECT_EQ(ready.wait(Timeout::Forever), 0);
}

TEST(SyncThread, RunsFunctionWithArgumentAndJoins) {
    Thread thread;
    EXPECT_FALSE(thread.running());
    thread.join(); // no thread: nothing happens
    int value = 0;
    ASSERT_EQ(thread.start([](void* p) { *static_cast<int*>(p) = 42; }, &value), 0);
    // running() stays true until join, even if the function has already returned.
    EXPECT_TRUE(thread.running());
    // A second start on a busy handle fails with EBUSY and leaves the first thread alone.
    EXPECT_EQ(thread.start([](void*) {}, nullptr), EBUSY);
    thread.join();
    EXPECT_FALSE(thread.running());
    EXPECT_EQ(value, 42);
    // The handle can be used again.
    ASSERT_EQ(thread.start([&] { value = 7; }), 0);
    thread.join();
    EXPECT_EQ(value, 7);
}

// Worked case: 100 s 999999999 ns plus 1 ms gives 1000999999 ns, which carries to 101 s 999999 ns.
TEST(SyncTimeout, DeadlineCarriesNanoseconds) {
    struct Case {
        time_t sec;
        long nsec;
        unsigned ms;
        time_t wantSec;
        long wantNsec;
    } cases[] = {
        {100, 0, 0, 100, 0},
        {100, 500000000, 1500, 102, 0},
        {100, 999999999, 1, 101, 999999},
        {100, 250000000, 2750, 103, 0},
    };
    for (const Case& c : cases) {
        timespec now{c.sec, c.nsec};
        timespec d = Timeout::deadlineFrom(now, c.ms);
        EXPECT_EQ(d.tv_sec, c.wantSec) << c.ms;
        EXPECT_EQ(d.tv_nsec, c.wantNsec) << c.ms;
    }
}
