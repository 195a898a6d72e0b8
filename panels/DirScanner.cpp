/*
 * Scans one directory with opendir and readdir. fillBatch reads up to kBatch wanted names into
 * m_batch and packs their byte names into m_names. statBatch then fills an entry for each name
 * with fstatat, spreading large batches over helper threads. next hands the entries out one by one
 * in order, and m_endCode records how the last batch ended so next stops once that batch is
 * drained. Each entry is either handed to the caller (kScanAllocate) or kept in m_own and replaced
 * on the next call.
 */
#include "panels/DirScanner.h"

#include "foundation/FileNameCodec.h"
#include "panels/DosDateTime.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

DirScanner::~DirScanner() {
    close();
    // close has already freed the undelivered batch entries; only the reused entry is left.
    delete m_own;
}

void DirScanner::close() {
    if (m_dir) closedir(m_dir);
    m_dir = nullptr;
    dropBatch();
}

void DirScanner::dropBatch() {
    // Only entries from m_nextPending on are deleted, because the earlier ones were already
    // delivered or deleted by next.
    for (size_t i = m_nextPending; i < m_batch.size(); ++i)
        delete m_batch[i].made;
    m_batch.clear();
    m_nextPending = 0;
}

int DirScanner::open(const Westring& directory, const Westring& pattern, unsigned mask,
                     entry*& found) {
    close();
    found = nullptr;
    m_directory = directory;
    m_pattern = pattern;
    m_mask = mask;
    // A pattern of "*" skips the matcher entirely.
    m_matchAll = pattern.sameAs(L"*");
    // The ids are looked up once per scan and passed to makeEntry for its read-only test.
    m_uid = geteuid();
    m_gid = getegid();
    Estring path = FileNameCodec::toBytes(directory);
    // An empty path is read as the root directory.
    m_dir = opendir(path.empty() ? "/" : path.c_str());
    // m_dir stays null, so a later next returns this same error.
    if (!m_dir) return m_error = errno;
    m_error = 0;
    m_endCode = 0;
    // The first entry comes through next, so open and next share one path.
    return next(found);
}

// Greedy match with one backtrack point: on a mismatch after a "*", that
// star takes one more character and the rest is tried again. Linear in
// practice, where trying every split after every star could run for
// minutes on a name like "aaaa...a" against "*a*a*a*a*b".
bool DirScanner::patternMatches(const wchar_t* pattern, const wchar_t* name) {
    const wchar_t* afterStar = nullptr;
    const wchar_t* starName = nullptr;
    while (*name) {
        if (*pattern == L'*') {
            afterStar = ++pattern;
            starName = name;
        } else if (*pattern && (*pattern == L'?' || *pattern == *name)) {
            ++pattern;
            ++name;
        } else if (afterStar) {
            // Example: for "*b" against "ab", the star sets afterStar to "b" and starName to "ab".
            // 'b' does not match 'a', so the name moves on to "b", which then matches, and the
            // pattern is used up.
            pattern = afterStar;
            name = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest; for example, "a*" matches "a".
    while (*pattern == L'*')
        ++pattern;
    return !*pattern;
}

bool DirScanner::wanted(const wchar_t* name) const {
    // Without kScanDotNames this drops "." and ".." as well.
    if (name[0] == L'.' && !(m_mask & kScanDotNames)) return false;
    return m_matchAll || patternMatches(m_pattern.c_str(), name);
}

int DirScanner::next(entry*& found) {
    found = nullptr;
    for (;;) {
        while (m_nextPending < m_batch.size()) {
            entry* made = m_batch[m_nextPending++].made;
            // made is null when fstatat failed for that name.
            if (!made) continue; // vanished or unreadable: skipped silently
            if ((m_mask & kScanDirectoriesOnly) && !made->isDirectory()) {
                delete made;
                continue;
            }
            found = deliver(made);
            return 0;
        }
        // Reached after close or after a failed open.
        if (!m_dir) return m_error ? m_error : kScanEnd;
        // The batch is drained and the directory has ended or failed.
        if (m_endCode) return m_endCode;
        int code = fillBatch();
        // A batch that has names is drained first, and its code comes back later through
        // m_endCode.
        if (code && m_batch.empty()) return code;
    }
}

int DirScanner::fillBatch() {
    m_batch.clear();
    m_names.clear();
    m_nextPending = 0;
    while (m_batch.size() < kBatch) {
        // readdir returns null both at the end and on an error; only errno tells the two apart.
        errno = 0;
        struct dirent* item = readdir(m_dir);
        if (!item) {
            m_endCode = errno ? (m_error = errno) : kScanEnd;
            break;
        }
        Westring name = FileNameCodec::toWide(item->d_name);
        if (!wanted(name.c_str())) continue;
        size_t offset = m_names.size();
        // Offsets are stored rather than pointers because m_names may reallocate as it grows. Each
        // name keeps its terminator.
        m_names.insert(m_names.end(), item->d_name, item->d_name + std::strlen(item->d_name) + 1);
        m_batch.push_back({offset, std::move(name), nullptr});
    }
    statBatch();
    return m_endCode;
}

void DirScanner::statRange(size_t first, size_t last) {
    int fd = dirfd(m_dir);
    int error = 0;
    for (size_t i = first; i < last; ++i) {
        Pending& p = m_batch[i];
        p.made =
            makeEntry(fd, &m_names[p.bytes], p.name.c_str(), p.name.length(), m_uid, m_gid, &error);
    }
}

void DirScanner::statBatch() {
    size_t size = m_batch.size();
    // Example: 8 hardware threads give 3, which becomes 2 helpers after counting the caller. A
    // reported 0 gives no helpers.
    unsigned helpers = std::min(3u, std::thread::hardware_concurrency());
    if (helpers > 0) --helpers; // the calling thread works too
    if (size < 256 || helpers == 0) {
        statRange(0, size);
        return;
    }
    // Example: 2048 names and 2 helpers give a share of 682. The helpers take 0–681 and 682–1363,
    // and the caller takes 1364–2047, including the remainder.
    size_t share = size / (helpers + 1);
    std::vector<std::thread> threads;
    for (unsigned h = 0; h < helpers; ++h)
        threads.emplace_back([this, h, share] { statRange(h * share, (h + 1) * share); });
    statRange(helpers * share, size);
    for (std::thread& t : threads)
        t.join();
}

entry* DirScanner::deliver(entry* made) {
    // With kScanAllocate the caller owns the entry; otherwise the previously delivered entry is
    // freed now.
    if (m_mask & kScanAllocate) return made;
    delete m_own;
    m_own = made;
    return made;
}

entry* DirScanner::makeEntry(int dirFd, const char* path, const wchar_t* name, int length,
                             int* error) {
    return makeEntry(dirFd, path, name, length, geteuid(), getegid(), error);
}

entry* DirScanner::makeEntry(int dirFd, const char* path, const wchar_t* name, int length,
                             unsigned uid, unsigned gid, int* error) {
    struct stat status;
    // A dirFd of -1 resolves path against the current directory, or uses it as is when absolute.
    int base = dirFd >= 0 ? dirFd : AT_FDCWD;
    // The first status does not follow links, so a link is recognised as a link.
    if (fstatat(base, path, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        *error = errno;
        return nullptr;
    }
    entry* e = entry::create(name, length);
    if (S_ISLNK(status.st_mode)) {
        e->attributes |= kEntryLink;
        struct stat target;
        // The link is followed for type and size. If the target is missing, the link's own status
        // stays and the entry is marked unreachable.
        if (fstatat(base, path, &target, 0) == 0)
            status = target;
        else
            e->attributes |= kEntryUnreachable;
    }
    if (S_ISDIR(status.st_mode)) {
        e->attributes |= kEntryDirectory;
        // Directories always report size 0.
        e->size = 0;
    } else {
        e->size = uint64_t(status.st_size);
    }
    // Example: ".profile" and "." are marked hidden, but ".." is not.
    if (name[0] == L'.' && !(name[1] == L'.' && name[2] == 0)) e->attributes |= kEntryHidden;
    if (entryIsReadOnly(status.st_mode, status.st_uid, status.st_gid, uid, gid))
        e->attributes |= kEntryReadOnly;
    // mode, owner and group are cut to 16 bits.
    e->mode = uint16_t(status.st_mode);
    e->owner = uint16_t(status.st_uid);
    e->group = uint16_t(status.st_gid);
    // The modification time is packed into the entry's date and time fields.
    DosDateTime packed = DosDateTime::fromTime(status.st_mtime);
    e->date = packed.date;
    e->time = packed.time;
    return e;
}
