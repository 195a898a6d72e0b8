/*
 * Tests the bump allocator that serves pieces from fixed-size blocks. It starts with one block,
 * gives an oversized request a block of its own, and goes back to a single empty block on reset().
 */
#include "foundation/MemoryPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(CollectionMemoryPool, StartsWithOneBlockAndBumpsWithinIt) {
    MemoryPool pool;
    EXPECT_EQ(pool.count(), 1);
    char* a = static_cast<char*>(pool.alloc(16));
    char* b = static_cast<char*>(pool.alloc(32));
    // Consecutive pieces are adjacent, with nothing stored between them.
    EXPECT_EQ(b - a, 16);
    EXPECT_EQ(pool.count(), 1);
}

// Odd sizes must not leave the next allocation misaligned for wide
// characters or 64-bit values.
TEST(CollectionMemoryPool, EveryAllocationIsAligned) {
    MemoryPool pool;
    for (size_t n : {1, 3, 5, 7, 13, 4, 2, 9}) {
        void* p = pool.alloc(n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % MemoryPool::Alignment, 0u) << n;
    }
    wchar_t* text = pool.allocArray<wchar_t>(3);
    text[0] = L'x';
    text[1] = 0x1F600;
    text[2] = 0;
    EXPECT_EQ(text[1], 0x1F600);
}

TEST(CollectionMemoryPool, LargeAllocationGetsBlockOfItsOwnSize) {
    MemoryPool pool;
    pool.alloc(100);
    void* big = pool.alloc(70000);
    ASSERT_NE(big, nullptr);
    // 70000 bytes get a block of exactly that size. The next small piece then opens a new standard
    // block rather than returning to the first one.
    ASSERT_EQ(pool.count(), 2);
    EXPECT_EQ(pool.peek(1)->size(), 70000u);
    memset(big, 0xAB, 70000);
    pool.alloc(10);
    ASSERT_EQ(pool.count(), 3);
    EXPECT_EQ(pool.peek(2)->size(), MemoryPool::BlockSize);
}

TEST(CollectionMemoryPool, FullBlockStartsAnotherAndResetStartsOver) {
    MemoryPool pool;
    // BlockSize - 16 plus 16 fill the first block exactly, so one more byte needs a second block.
    pool.alloc(MemoryPool::BlockSize - 16);
    pool.alloc(16);
    EXPECT_EQ(pool.count(), 1);
    pool.alloc(1);
    EXPECT_EQ(pool.count(), 2);
    pool.reset();
    EXPECT_EQ(pool.count(), 1);
    EXPECT_EQ(pool.peek(0)->remaining(), MemoryPool::BlockSize);
}
