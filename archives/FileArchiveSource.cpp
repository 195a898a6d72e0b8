/*
 * Reads archive bytes through a block-cached file whose size is taken once, at open.
 */
#include "archives/FileArchiveSource.h"

#include <cstring>

int FileArchiveSource::open(const Westring& path) {
    if (int error = m_file.open(path)) return error;
    m_size = m_file.knownSize();
    return 0;
}

bool FileArchiveSource::readChecked(int64_t offset, void* out, size_t n) {
    auto* to = static_cast<unsigned char*>(out);
    // The cache hands out one span at a time, which may be shorter than the request, so the copy
    // goes on span by span; a missing or empty span fails the read.
    while (n > 0) {
        int64_t length = 0;
        const unsigned char* from = m_file.span(offset, length);
        if (!from || length <= 0) return false;
        size_t part = length < int64_t(n) ? size_t(length) : n;
        std::memcpy(to, from, part);
        to += part;
        offset += int64_t(part);
        n -= part;
    }
    return true;
}
