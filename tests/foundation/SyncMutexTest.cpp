#include "foundation/Mutex.h"
#include "foundation/Thread.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <type_traits>

// Long enough never to expire on a slow machine; the tests that use it must
// not actually wait for it.
static constexpr unsigned kGenerous = 10000;

TEST(SyncMutex, RecursiveLockingCountsHolds) {
    Mutex mutex;
    EXPECT_FALSE(mutex.isLocked());
    ASSERT_EQ(mutex.lock(), 0);
    ASSERT_EQ(mutex.lock(0), 0);
    EXPECT_EQ(mutex.lockCount(), 2);
    mutex.unlock();
    EXPECT_TRUE(mutex.isLocked());
    EXPECT_TRUE(mutex.isOwnedByCaller());
    mutex.unlock();
    EXPECT_FALSE(mutex.isLocked());
    // A further unlock by a thread that holds nothing changes nothing.
    mutex.unlock();
    EXPECT_EQ(mutex.lockCount(), 0);
    EXPECT_EQ(mutex.lock(0), 0);
    mutex.unlock();
}

TEST(SyncMutex, OtherThreadsCannotTakeOrReleaseIt) {
    Mutex mutex;
    ASSERT_EQ(mutex.lock(), 0);
    int tryResult = -1, timedResult = -1;
    bool ownedThere = true;
    Thread other;
    ASSERT_EQ(other.start([&] {
        tryResult = mutex.lock(0);
        timedResult = mutex.lock(20);
        ownedThere = mutex.isOwnedByCaller();
        mutex.unlock(); // not the owner: no effect
    }),
              0);
    other.join();
    EXPECT_EQ(tryResult, EBUSY);
    EXPECT_EQ(timedResult, ETIMEDOUT);
    EXPECT_FALSE(ownedThere);
    EXPECT_TRUE(mutex.isLocked());
    EXPECT_TRUE(mutex.isOwnedByCaller());
    mutex.unlock();

    // Once released, the other thread gets it and becomes the owner.
    int laterResult = -1;
    bool ownedLater = false;
    Thread second;
    second.start([&] {
        laterResult = mutex.lock(kGenerous);
        ownedLater = mutex.isOwnedByCaller();
        mutex.unlock();
    });
    second.join();
    EXPECT_EQ(laterResult, 0);
    EXPECT_TRUE(ownedLater);
    EXPECT_FALSE(mutex.isLocked());
}

TEST(SyncMutex, DestroyingAHeldMutexReleasesIt) {
    // Built in storage of its own, so that the system mutex inside can be
    // looked at once the object is gone: the system refuses to destroy a
    // mutex that is still held (EBUSY), so a second destruction succeeds
    // only if the first one gave every hold back.
    static_assert(std::is_standard_layout<Mutex>::value, "the system mutex comes first");
    alignas(Mutex) unsigned char storage[sizeof(Mutex)];
    Mutex* mutex = new (storage) Mutex;
    mutex->lock();
    mutex->lock();
    mutex->~Mutex();
    EXPECT_EQ(pthread_mutex_destroy(reinterpret_cast<pthread_mutex_t*>(storage)), 0);
}

TEST(SyncMutex, GuardsSharedCounter) {
    Mutex mutex;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            mutex.lock();
            ++counter;
            mutex.unlock();
        }
    };
    Thread a, b;
    a.start(work);
    b.start(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
}
