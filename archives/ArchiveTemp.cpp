/*
 * Makes and removes the process's temporary files and directories. Each made path is held through
 * StaleTemporaries and recorded in a process-wide list, so removeAll can clear what callers left.
 * makeDirectory and makeFile share the name counter. remove drops the path from the list before
 * deleting it, so removeAll never retries a failed deletion.
 */
#include "archives/ArchiveTemp.h"

#include "foundation/FileNameCodec.h"
#include "foundation/StaleTemporaries.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<Westring>& made() {
    static std::vector<Westring> paths;
    return paths;
}

// Bumped on every name, so a retry after EEXIST tries the next number.
unsigned s_counter = 0;

// Archivers may make directories without write permission: open them up
// first, so their contents can go.
int openUp(const char* path, const struct stat* status, int type, struct FTW*) {
    // FTW_DNR is included because an unreadable directory is exactly one that needs its permission
    // raised.
    if (type == FTW_D || type == FTW_DNR) chmod(path, (status->st_mode & 07777) | 0700);
    return 0;
}

int removeOne(const char* path, const struct stat*, int type, struct FTW*) {
    // Run with FTW_DEPTH, so a directory arrives as FTW_DP only after its contents are gone.
    return type == FTW_DP ? rmdir(path) : unlink(path);
}

} // namespace

Westring ArchiveTemp::directory() {
    for (const char* name : {"TMP", "TEMP"}) {
        const char* value = std::getenv(name);
        if (value && *value) return FileNameCodec::toWide(value);
    }
    return L"/tmp";
}

Westring ArchiveTemp::nextName(const Westring& parent) {
    char name[48];
    std::snprintf(name, sizeof name, "VN#%u.%u", unsigned(getpid()) & 0xFFFF, s_counter++);
    Westring path = parent;
    if (!path.endsWith(L"/")) path += L'/';
    return path + Westring::fromUtf8(name);
}

int ArchiveTemp::makeDirectory(const Westring& parent, Westring& path) {
    // Stops with EEXIST after 10000 taken names; any other mkdir error ends the loop at once.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        Westring candidate = nextName(parent);
        if (mkdir(FileNameCodec::toBytes(candidate).c_str(), 0700) == 0) {
            path = candidate;
            StaleTemporaries::hold(FileNameCodec::toBytes(path));
            made().push_back(path);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int ArchiveTemp::makeFile(Westring& path, int& fd) {
    Westring parent = directory();
    for (int attempt = 0; attempt < 10000; ++attempt) {
        Westring candidate = nextName(parent);
        fd = open(FileNameCodec::toBytes(candidate).c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            path = candidate;
            StaleTemporaries::hold(FileNameCodec::toBytes(path));
            made().push_back(path);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int ArchiveTemp::remove(const Westring& path) {
    std::vector<Westring>& paths = made();
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [&](const Westring& p) { return p.sameAs(path); }),
                paths.end());
    Estring bytes = FileNameCodec::toBytes(path);
    StaleTemporaries::release(bytes);
    struct stat status {};
    // lstat rather than stat, so a symlink at the path is unlinked itself and never treated as its
    // target's directory.
    if (lstat(bytes.c_str(), &status) != 0) return errno;
    if (!S_ISDIR(status.st_mode)) return unlink(bytes.c_str()) == 0 ? 0 : errno;
    // The first pass raises permissions top-down, so the second, depth-first pass can enter and
    // empty each directory. 16 is the most descriptors nftw keeps open.
    nftw(bytes.c_str(), openUp, 16, FTW_PHYS);
    return nftw(bytes.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS) == 0 ? 0 : errno;
}

void ArchiveTemp::removeAll() {
    // A copy, because remove() erases from the list being walked.
    std::vector<Westring> paths = made();
    for (const Westring& path : paths)
        remove(path);
}

void ArchiveTemp::removeStale() {
    StaleTemporaries::sweep(FileNameCodec::toBytes(directory()), "VN#");
}

void ArchiveTemp::adopt(const Westring& path) {
    made().push_back(path);
}
