/*
 * Looks for an archive signature near the start of a file that begins with "MZ", and returns its
 * offset or -1.
 */
#include "archives/ArchiveReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

int64_t findAfterExecutable(ArchiveSource& source, const char* signature, size_t length,
                            int64_t limit) {
    if (source.byteAt(0) != 'M' || source.byteAt(1) != 'Z') return -1;
    // The extra length - 1 bytes let a signature that starts just before `limit` be matched whole.
    std::vector<char> head(size_t(limit) + length - 1);
    size_t got = source.readSome(0, head.data(), head.size());
    auto end = head.begin() + ptrdiff_t(got);
    auto found = std::search(head.begin() + 2, end, signature, signature + length);
    return found == end ? -1 : found - head.begin();
}
