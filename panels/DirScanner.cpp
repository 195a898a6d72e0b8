#include "panels/DirScanner.h"

#include "foundation/FileNameCodec.h"
#include "panels/DosDateTime.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DirScanner::~DirScanner() {
    close();
    delete m_own;
}

void DirScanner::close() {
    if (m_dir) closedir(m_dir);
    m_dir = nullptr;
}

int DirScanner::open(const Westring& directory, const Westring& pattern, unsigned mask,
                     entry*& found) {
    close();
    found = nullptr;
    m_directory = directory;
    m_pattern = pattern;
    m_mask = mask;
    m_matchAll = pattern.sameAs(L"*");
    Estring path = FileNameCodec::toBytes(directory);
    m_dir = opendir(path.empty() ? "/" : path.c_str());
    if (!m_dir) return m_error = errno;
    m_error = 0;
    return next(found);
}

bool DirScanner::patternMatches(const wchar_t* pattern, const wchar_t* name) {
    for (;;) {
        if (*pattern == L'*') {
            while (*pattern == L'*') ++pattern;
            if (!*pattern) return true;
            for (; *name; ++name)
                if (patternMatches(pattern, name)) return true;
            return false;
        }
        if (!*pattern) return !*name;
        if (!*name) return false;
        if (*pattern != L'?' && *pattern != *name) return false;
        ++pattern;
        ++name;
    }
}

bool DirScanner::wanted(const wchar_t* name) const {
    if (name[0] == L'.' && !(m_mask & kScanDotNames)) return false;
    return m_matchAll || patternMatches(m_pattern.c_str(), name);
}

int DirScanner::next(entry*& found) {
    found = nullptr;
    if (!m_dir) return m_error ? m_error : kScanEnd;
    int fd = dirfd(m_dir);
    for (;;) {
        errno = 0;
        struct dirent* item = readdir(m_dir);
        if (!item) {
            if (errno) return m_error = errno;
            return kScanEnd;
        }
        Westring name = FileNameCodec::toWide(item->d_name);
        if (!wanted(name.c_str())) continue;
        int error = 0;
        entry* made = makeEntry(fd, item->d_name, name.c_str(), name.length(), &error);
        if (!made) continue;  // vanished or unreadable: skipped silently
        if ((m_mask & kScanDirectoriesOnly) && !made->isDirectory()) {
            delete made;
            continue;
        }
        found = deliver(made);
        return 0;
    }
}

entry* DirScanner::deliver(entry* made) {
    if (m_mask & kScanAllocate) return made;
    delete m_own;
    m_own = made;
    return made;
}

entry* DirScanner::makeEntry(int dirFd, const char* path, const wchar_t* name, int length,
                             int* error) {
    struct stat status;
    int base = dirFd >= 0 ? dirFd : AT_FDCWD;
    if (fstatat(base, path, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        *error = errno;
        return nullptr;
    }
    entry* e = entry::create(name, length);
    if (S_ISLNK(status.st_mode)) {
        e->attributes |= kEntryLink;
        struct stat target;
        if (fstatat(base, path, &target, 0) == 0)
            status = target;
        else
            e->attributes |= kEntryUnreachable;
    }
    if (S_ISDIR(status.st_mode)) {
        e->attributes |= kEntryDirectory;
        e->size = 0;
    } else {
        e->size = uint64_t(status.st_size);
    }
    if (name[0] == L'.' && !(name[1] == L'.' && name[2] == 0)) e->attributes |= kEntryHidden;
    if (entryIsReadOnly(status.st_mode, status.st_uid, status.st_gid, geteuid(), getegid()))
        e->attributes |= kEntryReadOnly;
    e->mode = uint16_t(status.st_mode);
    e->owner = uint16_t(status.st_uid);
    e->group = uint16_t(status.st_gid);
    DosDateTime packed = DosDateTime::fromTime(status.st_mtime);
    e->date = packed.date;
    e->time = packed.time;
    return e;
}
