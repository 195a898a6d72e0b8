#pragma once

#include "foundation/MemoryPoolBlock.h"
#include "foundation/TObjectStore.h"

#include <cstddef>

// A bump allocator over 64 KiB blocks for many small objects that die
// together (archive listings, editor lines, find results, histories). The
// last block is the current one. Memory is never freed piecemeal: reset()
// or destruction releases everything at once.
//
// Every allocation is rounded up to Alignment bytes, so each pointer handed
// out is aligned for any fundamental type (wide characters, 64-bit numbers,
// pointers) when blocks come from malloc.
class MemoryPool : public TObjectStore<MemoryPoolBlock> {
public:
    static constexpr size_t BlockSize = 65536;
    static constexpr size_t Alignment = alignof(std::max_align_t);

    MemoryPool();

    // n bytes (rounded up to Alignment), or null when memory is exhausted.
    void* alloc(size_t n);
    template <class T> T* allocArray(size_t count) {
        if (count > static_cast<size_t>(-1) / sizeof(T)) return nullptr;
        return static_cast<T*>(alloc(count * sizeof(T)));
    }
    // Frees every block and starts again with one fresh block.
    void reset();

private:
    void addBlock(size_t size);
};
