/*
 * Reads all of a directory's entries except "." and ".." into memory, and separately checks
 * whether a directory holds any entry at all.
 */
#include "fileops/DirectoryNames.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool isDotName(const char* name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

} // namespace

int DirectoryNames::read(const std::string& path) {
    m_items.clear();
    DIR* dir = opendir(path.c_str());
    if (!dir) return errno;
    const int fd = dirfd(dir);
    for (;;) {
        // errno is cleared before each readdir because a null return means either the end or an
        // error; errno after the loop tells which.
        errno = 0;
        dirent* found = readdir(dir);
        if (!found) break;
        if (isDotName(found->d_name)) continue;
        bool isDirectory = found->d_type == DT_DIR;
        // When the entry does not give its type, fstatat with AT_SYMLINK_NOFOLLOW, relative to the
        // open directory, keeps links to directories from counting as directories.
        if (found->d_type == DT_UNKNOWN) {
            struct stat status;
            isDirectory = fstatat(fd, found->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISDIR(status.st_mode);
        }
        m_items.push_back(Item{found->d_name, isDirectory});
    }
    int error = errno;
    closedir(dir);
    return error;
}

bool DirectoryNames::hasEntries(const std::string& path, int& error) {
    error = 0;
    DIR* dir = opendir(path.c_str());
    if (!dir) {
        error = errno;
        return false;
    }
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (!isDotName(entry->d_name)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}
