/*
 * Sums regular-file sizes below a directory using file descriptors. count opens the root, and
 * walkDirectory reads each directory, descends through openat and adds up the subtotals. Every
 * directory entered is recorded in m_directories with its parent's index. storeTotals later maps
 * these records onto tree nodes: the root by path, each child by name under its parent's node. A
 * stopped subtree returns -1, which stops every enclosing directory and leaves its total unset.
 */
#include "panels/DirSizeWalker.h"

#include "foundation/FileNameCodec.h"
#include "panels/CTree.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The stop callback is polled only every 256 entries, while the requestStop flag is checked at
// every entry.
constexpr unsigned kCheckEvery = 256;

bool isDot(const char* name) {
    // True only for "." and "..".
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

TREENODE* childNamed(TREENODE* parent, const std::string& name) {
    // A null parent means the parent's node was not found, so its whole subtree is skipped.
    if (!parent || !parent->child) return nullptr;
    Westring wide = FileNameCodec::toWide(name.c_str());
    for (TREENODE* c = parent->child; c; c = c->next)
        if (c->name.sameAs(wide)) return c;
    return nullptr;
}

} // namespace

bool DirSizeWalker::pollStop() {
    if (m_stopped) return true;
    // The assignment latches the stop, so later polls return at once.
    if (m_stopRequested.load(std::memory_order_relaxed)) return m_stopped = true;
    if (++m_sinceCheck < kCheckEvery) return false;
    m_sinceCheck = 0;
    // Without a callback the count never stops here.
    m_stopped = m_stop && m_stop();
    return m_stopped;
}

int64_t DirSizeWalker::walk(const Westring& path) {
    int64_t total = count(path);
    storeTotals(path);
    return total;
}

int64_t DirSizeWalker::count(const Westring& path) {
    // Only the latched stop is reset; a pending requestStop still ends this count at its first
    // entry.
    m_stopped = false;
    {
        std::lock_guard<std::mutex> lock(m_directoriesLock);
        m_directories.clear();
    }
    Estring bytes = FileNameCodec::toBytes(path);
    int fd = open(bytes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A root that cannot be opened counts as 0, not -1.
    if (fd < 0) return 0;
    return walkDirectory(fd, -1, "");
}

void DirSizeWalker::storeTotals(const Westring& path) {
    if (!m_tree) return;
    std::lock_guard<std::mutex> lock(m_directoriesLock);
    // Parents are entered before their children, so each parent's node is
    // known by the time its children are looked up.
    std::vector<TREENODE*> nodes(m_directories.size(), nullptr);
    for (size_t i = 0; i < m_directories.size(); ++i) {
        const Directory& d = m_directories[i];
        nodes[i] = d.parent < 0 ? m_tree->find(path) : childNamed(nodes[size_t(d.parent)], d.name);
        // Records still at -1 are unfinished, and their nodes keep their earlier totals.
        if (nodes[i] && d.total >= 0) nodes[i]->total = d.total;
    }
}

int DirSizeWalker::enter(int parent, const char* name) {
    std::lock_guard<std::mutex> lock(m_directoriesLock);
    m_directories.push_back({parent, name, -1});
    // Records are referred to by index rather than pointer, because the vector may reallocate.
    return int(m_directories.size()) - 1;
}

void DirSizeWalker::finish(int index, int64_t total) {
    std::lock_guard<std::mutex> lock(m_directoriesLock);
    m_directories[size_t(index)].total = total;
}

// Takes over fd. Subdirectories are opened relative to their parent, so no
// path is ever built or looked up again.
int64_t DirSizeWalker::walkDirectory(int fd, int parent, const char* name) {
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return 0;
    }
    const int self = enter(parent, name);
    int64_t total = 0;
    // False when the walk below was stopped.
    auto descend = [&](const char* child) {
        // O_NOFOLLOW makes opening a symbolic link fail, so linked directories are never entered.
        int childFd = openat(dirfd(dir), child, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // A subdirectory that cannot be opened counts as 0, and the walk continues.
        if (childFd < 0) return true;
        int64_t sub = walkDirectory(childFd, self, child);
        // -1 from below means stopped, so this directory stops too.
        if (sub < 0) return false;
        total += sub;
        return true;
    };
    while (struct dirent* d = readdir(dir)) {
        if (isDot(d->d_name)) continue;
        if (pollStop()) break;
        if (d->d_type == DT_DIR) {
            if (!descend(d->d_name)) break;
            continue;
        }
        // DT_UNKNOWN comes from file systems that do not fill d_type; those names need the status
        // call below.
        if (d->d_type != DT_REG && d->d_type != DT_UNKNOWN) continue;
        struct stat status;
        if (fstatat(dirfd(dir), d->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(status.st_mode)) {
            if (!descend(d->d_name)) break;
            continue;
        }
        if (!S_ISREG(status.st_mode)) continue;
        total += status.st_size;
        files.fetch_add(1, std::memory_order_relaxed);
        bytes.fetch_add(uint64_t(status.st_size), std::memory_order_relaxed);
    }
    closedir(dir);
    // A stopped directory records no total and passes -1 up to its parent.
    if (m_stopped) return -1;
    finish(self, total);
    return total;
}
