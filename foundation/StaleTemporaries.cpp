/*
 * Removes temporaries left by writers that died, taking a successful non-blocking exclusive flock
 * as proof that no living owner holds the entry. remove() and createBeside() handle the
 * six-character temporaries beside a saved file; createBeside() clears old ones before it tries
 * fresh names. hold() and release() keep one locked descriptor per path in a process-wide map.
 * sweep() skips those paths, entries whose number matches a living process, and anything it cannot
 * lock.
 */
#include "foundation/StaleTemporaries.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Maps a path to the descriptor this process holds for it; built on first use and shared by
// hold(), release() and sweep().
std::map<std::string, int>& held() {
    static std::map<std::string, int> descriptors;
    return descriptors;
}

// A directory without write or search permission (some archivers make
// them) is opened up first, so that its contents can go.
int openUp(const char* path, const struct stat* status, int type, struct FTW*) {
    // Adds owner read, write and search to each directory while keeping its other bits; the walk
    // is pre-order, so a directory is opened up before its entries are read.
    if (type == FTW_D || type == FTW_DNR) chmod(path, (status->st_mode & 07777) | 0700);
    return 0;
}

// Called only after a directory's contents (FTW_DEPTH), so rmdir meets an empty directory; a
// nonzero result stops the walk.
int removeOne(const char* path, const struct stat*, int type, struct FTW*) {
    return type == FTW_DP ? rmdir(path) : unlink(path);
}

// Whether a living process has a pid whose low 16 bits are `id`.
bool processMayLive(unsigned long id) {
    DIR* proc = opendir("/proc");
    // Without /proc no process can be ruled out, so the entry is kept.
    if (!proc) return true;
    bool found = false;
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const unsigned long pid = std::strtoul(entry->d_name, &end, 10);
        // Only all-digit names are pids; e.g. id 4464 matches both pid 4464 and pid 70000, since
        // 70000 & 0xFFFF is 4464.
        if (end != entry->d_name && *end == 0 && (pid & 0xFFFF) == id) found = true;
    }
    closedir(proc);
    return found;
}

} // namespace

void StaleTemporaries::claim(int fd) {
    flock(fd, LOCK_EX | LOCK_NB);
}

int StaleTemporaries::remove(const Estring& directory, const Estring& prefix) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return 0;
    const size_t prefixLength = std::strlen(prefix.c_str());
    int removed = 0;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strlen(name) != prefixLength + 6 ||
            std::strncmp(name, prefix.c_str(), prefixLength) != 0)
            continue;
        // O_NOFOLLOW and the type check keep a planted link or directory.
        int fd = openat(dirfd(dir), name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st;
        // Only a regular file of this user whose lock can be taken is unlinked; a failed flock
        // means a living save still holds it.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && unlinkat(dirfd(dir), name, 0) == 0)
            ++removed;
        close(fd);
    }
    closedir(dir);
    return removed;
}

void StaleTemporaries::hold(const Estring& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    claim(fd);
    int& slot = held()[path.c_str()];
    // Holding the same path again closes the older descriptor and keeps the new one.
    if (slot > 0) close(slot);
    slot = fd;
}

void StaleTemporaries::release(const Estring& path) {
    auto found = held().find(path.c_str());
    if (found == held().end()) return;
    close(found->second);
    held().erase(found);
}

int StaleTemporaries::sweep(const Estring& directory, const Estring& prefix) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return 0;
    const size_t prefixLength = std::strlen(prefix.c_str());
    int removed = 0;
    while (dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefixLength) != 0) continue;
        const std::string path = std::string(directory.c_str()) + "/" + entry->d_name;
        if (held().count(path)) continue;
        // A maker that locks nothing (an older program) may still use it.
        char* end = nullptr;
        const unsigned long maker = std::strtoul(entry->d_name + prefixLength, &end, 10);
        // A name with no digits right after the prefix skips this check.
        if (end != entry->d_name + prefixLength && processMayLive(maker)) continue;
        // O_NOFOLLOW and the type check keep a planted link.
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) &&
            st.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Directories inside that cannot be read or written would make the removal walk fail,
            // so their permissions are widened first.
            if (S_ISDIR(st.st_mode)) nftw(path.c_str(), openUp, 16, FTW_PHYS);
            // Counted only when every entry under the path went; the descriptor keeps the lock
            // while the tree is removed.
            if (nftw(path.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS) == 0) ++removed;
        }
        close(fd);
    }
    closedir(dir);
    return removed;
}

int StaleTemporaries::createBeside(const Estring& path, Estring& created,
                                   const std::function<int(const Estring&)>& make) {
    const int slash = path.findLast('/');
    const Estring directory = slash < 0 ? Estring() : path.left(slash + 1);
    const Estring name = slash < 0 ? path : path.substr(slash + 1);
    // Forty characters of the name keep the temporary's name short enough.
    const Estring prefix = Estring::format(".%.40s.vn", name.c_str());
    // Uses the name's directory, or the working directory for a bare name.
    remove(slash < 0 ? Estring(".") : directory, prefix);
    static unsigned counter = 0;
    for (int tries = 0; tries < 100; ++tries) {
        // Mixes the pid with a per-process counter so retries and other processes get different
        // names; the low 24 bits become six hex digits.
        const unsigned tag = static_cast<unsigned>(getpid()) * 2654435761u ^ ++counter;
        created = directory + prefix + Estring::format("%06x", tag & 0xFFFFFF);
        const int error = make(created);
        if (error != EEXIST) return error;
    }
    // All 100 names were taken.
    return EEXIST;
}
