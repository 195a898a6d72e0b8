/*
 * Builds the directory lock: opens the file's directory and tries a non-blocking flock, pausing
 * and retrying until it succeeds or kWaitMs passes.
 */
#include "foundation/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

namespace {

// "dir/name" gives "dir", "name" gives "." and "/name" gives "/".
std::string directoryOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return ".";
    if (slash == path) return "/";
    return std::string(path, static_cast<size_t>(slash - path));
}

void pause(int ms) {
    timespec delay{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&delay, nullptr);
}

} // namespace

FileLock::FileLock(const char* path, Mode mode) {
    const int fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    const int operation = mode == Mode::kExclusive ? LOCK_EX : LOCK_SH;
    constexpr int kPauseMs = 10;
    // Non-blocking tries keep the wait bounded; waited counts only the pauses, about 500 of them
    // before kWaitMs.
    for (int waited = 0; flock(fd, operation | LOCK_NB) != 0; waited += kPauseMs) {
        if (errno == EINTR) continue;
        // Any other error leaves m_error at 0 and holds no lock, so the caller goes ahead
        // unlocked.
        if (errno != EWOULDBLOCK) { // no locks on this file system
            ::close(fd);
            return;
        }
        if (waited >= kWaitMs) {
            ::close(fd);
            m_error = EAGAIN;
            return;
        }
        pause(kPauseMs);
    }
    m_fd = fd;
}

FileLock::~FileLock() {
    release();
}

void FileLock::release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}
