/*
 * Allocates a block once and moves a cursor forward through it.
 */
#include "foundation/MemoryPoolBlock.h"

#include <cstdlib>

MemoryPoolBlock::MemoryPoolBlock(size_t size)
    : m_base(static_cast<char*>(malloc(size))), m_next(m_base), m_size(size) {}

MemoryPoolBlock::~MemoryPoolBlock() {
    free(m_base);
}

void* MemoryPoolBlock::take(size_t n) {
    // A block whose malloc failed has 0 remaining, so it refuses every non-zero request.
    if (n > remaining()) return nullptr;
    char* result = m_next;
    m_next += n;
    return result;
}
