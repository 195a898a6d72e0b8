/*
 * Serves reads by copying from the borrowed buffer; each read reports success.
 */
#include "archives/MemoryArchiveSource.h"

#include <cstring>

bool MemoryArchiveSource::readChecked(int64_t offset, void* out, size_t n) {
    std::memcpy(out, m_data + offset, n);
    return true;
}
