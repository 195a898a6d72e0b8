#pragma once

#include <cstddef>

// One block of a MemoryPool: `size` bytes from malloc, handed out from the
// front. base is null when malloc failed.
class MemoryPoolBlock {
public:
    explicit MemoryPoolBlock(size_t size);
    ~MemoryPoolBlock();
    MemoryPoolBlock(const MemoryPoolBlock&) = delete;
    MemoryPoolBlock& operator=(const MemoryPoolBlock&) = delete;

    bool hasMemory() const { return m_base != nullptr; }
    size_t size() const { return m_size; }
    size_t remaining() const { return m_base ? m_size - static_cast<size_t>(m_next - m_base) : 0; }
    // n bytes from the front, or null when fewer remain.
    void* take(size_t n);

private:
    char* m_base;
    char* m_next;
    size_t m_size;
};
