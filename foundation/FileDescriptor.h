#pragma once

#include <cstddef>

// Operations on a bare file descriptor that the system calls leave to the
// caller.
class FileDescriptor {
public:
    // Writes all `size` bytes, again after a short write or EINTR. Returns 0
    // or the errno (EIO when the system wrote nothing without saying why).
    static int writeAll(int fd, const void* data, size_t size);
};
