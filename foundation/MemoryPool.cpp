/*
 * Hands out memory by rounding each request and taking it from the last block, adding a block when
 * that fails.
 */
#include "foundation/MemoryPool.h"

MemoryPool::MemoryPool() {
    addBlock(BlockSize);
}

void MemoryPool::addBlock(size_t size) {
    append(new MemoryPoolBlock(size));
}

void* MemoryPool::alloc(size_t n) {
    if (n > static_cast<size_t>(-1) - Alignment) return nullptr;
    // Rounds up to a multiple of Alignment: with 16, a request of 20 becomes 32.
    n = (n + Alignment - 1) & ~(Alignment - 1);
    MemoryPoolBlock* block = last();
    if (block && block->hasMemory()) {
        if (void* memory = block->take(n)) return memory;
    }
    // A request larger than BlockSize gets a block of exactly its size.
    addBlock(n > BlockSize ? n : BlockSize);
    return last()->take(n);
}

void MemoryPool::reset() {
    clear();
    addBlock(BlockSize);
}
