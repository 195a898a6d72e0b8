#include "panels/DirWatch.h"

#include "foundation/FileNameCodec.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr uint32_t kEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                             IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

DirWatch::DirWatch() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DirWatch::~DirWatch() {
    if (m_fd >= 0) close(m_fd);
}

bool DirWatch::changed(const Westring& path) {
    if (m_fd < 0) return false;
    if (!path.sameAs(m_path)) {
        if (m_watch >= 0) inotify_rm_watch(m_fd, m_watch);
        drain();
        m_path = path;
        m_watch = path.empty() ? -1
                               : inotify_add_watch(m_fd, FileNameCodec::toBytes(path).c_str(), kEvents);
        return false;
    }
    return drain();
}

bool DirWatch::drain() {
    bool any = false;
    alignas(struct inotify_event) char buffer[4096];
    while (read(m_fd, buffer, sizeof buffer) > 0)
        any = true;
    return any;
}
