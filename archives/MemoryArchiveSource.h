#pragma once

#include "archives/ArchiveSource.h"

// An archive held in memory (tests and fuzzing). Borrows the bytes.
class MemoryArchiveSource : public ArchiveSource {
public:
    MemoryArchiveSource(const void* data, size_t size)
        : m_data(static_cast<const unsigned char*>(data)), m_size(int64_t(size)) {}
    int64_t size() const override { return m_size; }

protected:
    bool readChecked(int64_t offset, void* out, size_t n) override;

private:
    const unsigned char* m_data;
    int64_t m_size;
};
