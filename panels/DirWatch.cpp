#include "panels/DirWatch.h"

#include "foundation/FileNameCodec.h"

#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>

bool (*DirWatch::countsAsNetwork)(const char* path) = nullptr;
int DirWatch::pollMs = DirWatch::kPollMs;

namespace {

constexpr uint32_t kChildEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE;
constexpr uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
// While changes pour in, events are read in bursts this far apart: one
// wake-up then covers many of them.
constexpr int kBurstMs = 20;

// File systems whose changes made elsewhere inotify does not see.
bool isNetworkType(long type) {
    switch (static_cast<unsigned long>(type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFE534D42UL: // SMB2
    case 0xFF534D42UL: // CIFS
    case 0x65735546UL: // FUSE (sshfs and the like)
    case 0x01021997UL: // 9P
    case 0x00C36400UL: // Ceph
    case 0x5346414FUL: // AFS
    case 0x73757245UL: // Coda
        return true;
    default:
        return false;
    }
}

int64_t nanoseconds(const timespec& t) {
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// What the poll compares: any of these moving means a change.
struct Stamp {
    int64_t modified = 0;
    int64_t changed = 0;
    off_t size = 0;
    ino_t inode = 0;
    dev_t device = 0;

    bool operator==(const Stamp& o) const {
        return modified == o.modified && changed == o.changed && size == o.size &&
               inode == o.inode && device == o.device;
    }
};

// 0 or errno.
int stampOf(const std::string& path, Stamp& stamp) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return errno;
    stamp = {nanoseconds(status.st_mtim), nanoseconds(status.st_ctim), status.st_size,
             status.st_ino, status.st_dev};
    return 0;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// What the watching thread and the caller share; the last to let go frees
// it. Everything above the mutex is fixed before the thread starts.
struct DirWatch::Shared {
    std::string target;
    std::string name; // of a file target, within its directory
    bool file = false;
    bool (*network)(const char*) = nullptr;
    int pollMs = kPollMs;
    int64_t sinceNs = 0; // a change from then on may have escaped a late watch
    int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    std::mutex mutex;
    std::condition_variable ready;
    Change pending = kQuiet;
    Method method = kDeciding;
    bool late = false; // the caller stopped waiting for the watch and read on
    bool stopped = false;

    ~Shared() {
        if (wakeFd >= 0) close(wakeFd);
    }

    void report(Change change) {
        if (change == kGone && file) change = kChanged;
        std::lock_guard<std::mutex> lock(mutex);
        if (change > pending) pending = change;
    }
    // The watch is in place; false when it came too late for the read
    // that followed the question.
    bool setMethod(Method m) {
        std::lock_guard<std::mutex> lock(mutex);
        method = m;
        ready.notify_all();
        return !late;
    }
    bool stopRequested() {
        std::lock_guard<std::mutex> lock(mutex);
        return stopped;
    }
    // Sleeps up to `milliseconds`; false once told to stop.
    bool sleep(int milliseconds) {
        pollfd wake{wakeFd, POLLIN, 0};
        poll(&wake, 1, milliseconds);
        return !stopRequested();
    }
    // A change made while the watch was being set up, which neither it nor
    // the read that did not wait for it may have seen.
    void checkSince(const Stamp& stamp) {
        if (stamp.modified >= sinceNs || stamp.changed >= sinceNs) report(kChanged);
    }

    // Reads the queued events; false when the watch has ended.
    bool readEvents(int fd);
};

bool DirWatch::Shared::readEvents(int fd) {
    alignas(struct inotify_event) char buffer[8192];
    bool alive = true;
    ssize_t length;
    while ((length = read(fd, buffer, sizeof buffer)) > 0) {
        for (char* p = buffer; p < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            p += sizeof(inotify_event) + event->len;
            if (event->mask & IN_IGNORED) alive = false;
            if (event->mask & (kSelfEvents | IN_IGNORED)) {
                report(kGone);
            } else if (event->mask & IN_Q_OVERFLOW) {
                report(kChanged);
            } else if (!file || (event->len && name == event->name)) {
                report(kChanged);
            }
        }
    }
    return alive;
}

DirWatch::~DirWatch() {
    stop();
}

void DirWatch::stop() {
    if (!m_shared) return;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->stopped = true;
    }
    uint64_t one = 1;
    if (write(m_shared->wakeFd, &one, sizeof one) < 0) {
        // The counter cannot overflow from one write; nothing to do.
    }
    m_shared.reset();
}

DirWatch::Change DirWatch::changed(const Westring& path, Kind kind) {
    if (!path.sameAs(m_path) || kind != m_kind) {
        stop();
        m_path = path;
        m_kind = kind;
        if (path.empty()) return kQuiet;
        auto shared = std::make_shared<Shared>();
        shared->target = FileNameCodec::toBytes(path).c_str();
        shared->file = kind == kFile;
        shared->name = shared->target.substr(shared->target.rfind('/') + 1);
        shared->network = countsAsNetwork;
        shared->pollMs = pollMs;
        // File times come from a coarse clock, or from a server's: a second
        // of slack costs at most one needless read.
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        shared->sinceNs = nanoseconds(now) - 1000000000;
        try {
            std::thread(run, shared).detach();
        } catch (const std::system_error&) {
            return kQuiet; // no thread to be had: the panel is not followed
        }
        m_shared = shared;
        // Normally the watch is in place at once, before the read that
        // follows; a file system slow to answer is not waited for long.
        std::unique_lock<std::mutex> lock(shared->mutex);
        if (!shared->ready.wait_for(lock, std::chrono::milliseconds(kSetUpMs),
                                    [&] { return shared->method != kDeciding; }))
            shared->late = true;
        return kQuiet;
    }
    if (!m_shared) return kQuiet;
    auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    Change change = m_shared->pending;
    if (change == kChanged && now - m_lastTold < std::chrono::milliseconds(kGapMs)) return kQuiet;
    m_shared->pending = kQuiet;
    if (change != kQuiet) m_lastTold = now;
    return change;
}

void DirWatch::discardPending() {
    if (!m_shared) return;
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->pending == kChanged) m_shared->pending = kQuiet;
}

DirWatch::Method DirWatch::method() const {
    if (!m_shared) return kNone;
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->method;
}

void DirWatch::run(std::shared_ptr<Shared> shared) {
    const std::string where = shared->file ? directoryOf(shared->target) : shared->target;
    bool network = shared->network && shared->network(shared->target.c_str());
    struct statfs facts;
    if (!network && statfs(where.c_str(), &facts) == 0) network = isNetworkType(long(facts.f_type));
    if (shared->stopRequested()) return;
    if (network || !followNotify(*shared)) followPoll(*shared);
}

// False when inotify cannot watch the path (no instance or watch left): the
// caller polls instead.
bool DirWatch::followNotify(Shared& shared) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return false;
    const std::string where = shared.file ? directoryOf(shared.target) : shared.target;
    const uint32_t mask = kChildEvents | kSelfEvents | (shared.file ? 0 : IN_ONLYDIR);
    if (inotify_add_watch(fd, where.c_str(), mask) < 0) {
        const int error = errno;
        close(fd);
        if (error != ENOENT && error != ENOTDIR) return false;
        // A file with no directory on disk (an archive inside an archive)
        // has nothing to follow.
        if (!shared.file) shared.report(kGone);
        shared.setMethod(kNotify);
        return true;
    }
    if (!shared.setMethod(kNotify)) {
        Stamp stamp;
        if (int error = stampOf(shared.target, stamp)) {
            if (error == ENOENT || error == ENOTDIR) shared.report(kGone);
        } else {
            shared.checkSince(stamp);
        }
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {shared.wakeFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (shared.stopRequested() || !shared.readEvents(fd)) break;
        if (!shared.sleep(kBurstMs)) break;
    }
    close(fd);
    return true;
}

void DirWatch::followPoll(Shared& shared) {
    Stamp last;
    int lastError = stampOf(shared.target, last);
    if (!shared.setMethod(kPoll) && lastError == 0) shared.checkSince(last);
    for (;;) {
        if (!shared.file && (lastError == ENOENT || lastError == ENOTDIR)) break;
        if (!shared.sleep(shared.pollMs)) return;
        Stamp now;
        const int error = stampOf(shared.target, now);
        // Another device at the same path: the directory was unmounted.
        if (!shared.file && error == 0 && lastError == 0 && now.device != last.device) break;
        if (error != lastError || (error == 0 && !(now == last))) shared.report(kChanged);
        last = now;
        lastError = error;
    }
    shared.report(kGone);
}
