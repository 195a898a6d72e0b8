/*
 * Wraps fsync for an open file and for the directory that holds a path. An installed hook can fail
 * either call with its own error value before anything is synced, and both calls return 0 or an
 * errno value.
 */
#include "fileops/FileSync.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

FileSync::Hook g_hook = nullptr;

} // namespace

void FileSync::setHook(Hook hook) {
    g_hook = hook;
}

int FileSync::file(int fd, const char* path) {
    if (g_hook)
        if (const int error = g_hook(path)) return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int FileSync::directoryOf(const Estring& path) {
    // A path with no slash syncs ".", one whose only slash leads, as in "/a", syncs "/", and
    // "dir/a" syncs "dir".
    const int slash = path.findLast('/');
    const Estring directory = slash < 0    ? Estring(".")
                              : slash == 0 ? Estring("/")
                                           : path.left(slash);
    if (g_hook)
        if (const int error = g_hook(directory.c_str())) return error;
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // An EINVAL from fsync on a directory counts as success. errno is read before close() so that
    // close cannot change it.
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}
