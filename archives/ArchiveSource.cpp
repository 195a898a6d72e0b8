/*
 * Clamps n to the bytes left, so a read past the end returns fewer bytes rather than failing.
 */
#include "archives/ArchiveSource.h"

size_t ArchiveSource::readSome(int64_t offset, void* out, size_t n) {
    if (offset < 0 || offset >= size()) return 0;
    int64_t left = size() - offset;
    if (int64_t(n) > left) n = size_t(left);
    return read(offset, out, n) ? n : 0;
}
