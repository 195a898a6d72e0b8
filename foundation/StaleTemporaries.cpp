#include "foundation/StaleTemporaries.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && unlinkat(dirfd(dir), name, 0) == 0)
            ++removed;
        close(fd);
    }
    closedir(dir);
    return removed;
}
