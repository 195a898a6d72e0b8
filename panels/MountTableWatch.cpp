/*
 * Detects changes to a mount table after start() has read it. A table on procfs stays open and is
 * polled for POLLPRI. Any other file is read again and compared with the copy saved by start().
 * Once a change is seen, changed() keeps reporting it until the next start().
 */
#include "panels/MountTableWatch.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr long kProcSuperMagic = 0x9fa0;

// Reads to end of file, retrying reads cut short by a signal; any other read error gives false,
// with the contents read so far left in place.
bool readAll(int fd, std::string& contents) {
    contents.clear();
    char buffer[8192];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.append(buffer, size_t(n));
    }
}

} // namespace

MountTableWatch::~MountTableWatch() {
    closeDescriptor();
}

void MountTableWatch::closeDescriptor() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

bool MountTableWatch::start(const char* path, std::string& contents) {
    closeDescriptor();
    m_changed = false;
    m_path = path;
    m_contents.clear();
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The descriptor is opened before the table is read, so a change made
    // while reading is reported too.
    bool ok = readAll(fd, contents);
    struct statfs fs;
    // Only a table whose file system type matches kProcSuperMagic keeps its descriptor for
    // polling. A failed read or a failed fstatfs falls back to comparing contents.
    if (ok && fstatfs(fd, &fs) == 0 && fs.f_type == kProcSuperMagic) {
        m_fd = fd;
        return true;
    }
    close(fd);
    m_contents = contents;
    return ok;
}

bool MountTableWatch::changed() {
    // Before any start() the path is empty, so this reports no change.
    if (m_changed || m_path.empty()) return m_changed;
    if (m_fd >= 0) {
        struct pollfd watch = {m_fd, POLLPRI, 0};
        // A zero timeout makes the poll only check and never wait; POLLERR also counts as a
        // change.
        if (poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR))) m_changed = true;
        return m_changed;
    }
    int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string now;
    bool readable = fd >= 0 && readAll(fd, now);
    if (fd >= 0) close(fd);
    // A table that can no longer be opened or read counts as changed.
    m_changed = !readable || now != m_contents;
    return m_changed;
}
