#include "panels/DirSizeWalker.h"

#include "foundation/FileNameCodec.h"
#include "panels/CTree.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned kCheckEvery = 256;

bool isDot(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

TREENODE* childNamed(TREENODE* parent, const char* name) {
    if (!parent || !parent->child) return nullptr;
    Westring wide = FileNameCodec::toWide(name);
    for (TREENODE* c = parent->child; c; c = c->next)
        if (c->name.sameAs(wide)) return c;
    return nullptr;
}

} // namespace

bool DirSizeWalker::pollStop() {
    if (m_stopped) return true;
    if (++m_sinceCheck < kCheckEvery) return false;
    m_sinceCheck = 0;
    m_stopped = m_stop && m_stop();
    return m_stopped;
}

int64_t DirSizeWalker::walk(const Westring& path) {
    m_stopped = false;
    Estring bytes = FileNameCodec::toBytes(path);
    int fd = open(bytes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    TREENODE* node = m_tree ? m_tree->find(path) : nullptr;
    return walkDirectory(fd, node);
}

// Takes over fd. Subdirectories are opened relative to their parent, so no
// path is ever built or looked up again.
int64_t DirSizeWalker::walkDirectory(int fd, TREENODE* node) {
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return 0;
    }
    int64_t total = 0;
    // False when the walk below was stopped.
    auto descend = [&](const char* name) {
        int child = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) return true;
        int64_t sub = walkDirectory(child, childNamed(node, name));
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
    if (m_stopped) return -1;
    if (node) node->total = total;
    return total;
}
