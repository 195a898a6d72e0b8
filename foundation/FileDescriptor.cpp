/*
 * Loops over write() until every byte is out, so callers never see a partial write.
 */
#include "foundation/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

int FileDescriptor::writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        // A return of 0 would otherwise repeat forever without progress, so it ends as EIO.
        if (written <= 0) return written < 0 ? errno : EIO;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}
