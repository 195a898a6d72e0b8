/*
 * Reads symbolic link targets with readlink and keeps each answer in the sorted collection under
 * the link's path, so a path is read at most once and a failed read stays cached as an empty
 * target.
 */
#include "panels/CLinkTargetCache.h"

#include "foundation/FileNameCodec.h"

#include <unistd.h>
#include <vector>

// readlink neither adds a terminating NUL nor reports truncation, so a result that fills the
// buffer may be cut. The buffer then doubles from 256 up to 65536 before the read gives up with an
// empty target.
Westring CLinkTargetCache::readTarget(const Westring& path) {
    Estring bytes = FileNameCodec::toBytes(path);
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t length = readlink(bytes.c_str(), buffer.data(), buffer.size());
        if (length < 0) return Westring();
        if (size_t(length) < buffer.size()) {
            buffer[size_t(length)] = 0;
            return FileNameCodec::toWide(buffer.data());
        }
        if (buffer.size() >= 65536) return Westring();
        buffer.resize(buffer.size() * 2);
    }
}

const Westring& CLinkTargetCache::lookup(const Westring& path) {
    if (TLinkTargetCacheEntry* known = find(path)) return known->target;
    // The returned reference stays valid while the entry is in the collection.
    auto* item = new TLinkTargetCacheEntry{path, readTarget(path)};
    insert(item);
    return item->target;
}
