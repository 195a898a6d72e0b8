/*
 * Presents an archive's member listing as a directory tree that a panel can walk. open() reads the
 * listing through ArchiveListingThread into a shared ArchiveListing and sorts it. findFirst() then
 * puts a cursor at the first entry at or after the listed directory. findNext() walks forward from
 * there, returning that directory's members and making one directory entry for each subdirectory
 * that appears only in deeper paths. The remaining queries read the same sorted store and leave
 * the cursor alone.
 */
#include "archives/CArchive.h"

#include "archives/ArchiveListingThread.h"
#include "fileops/OperationState.h"
#include "foundation/FileNameCodec.h"
#include "panels/DirReadProgress.h"
#include "panels/DirScanner.h"
#include "panels/DosDateTime.h"
#include "shell/Settings.h"

#include <cerrno>
#include <cwchar>
#include <sys/stat.h>

namespace {

bool escapePressed() {
    return OperationState::shouldStop();
}

} // namespace

// Example: tv_sec 2 and tv_nsec 5 give 2000000005.
int64_t CArchive::nanoseconds(const timespec& time) {
    return int64_t(time.tv_sec) * 1000000000 + int64_t(time.tv_nsec);
}

int CArchive::open(const Westring& path, Progress progress) {
    m_path = path;
    m_type = kArchiveNone;
    m_error = nullptr;
    // Each call starts from a fresh listing, so no entries of an earlier read remain, even when
    // this read fails.
    m_listing = std::make_shared<ArchiveListing>(settings().CodePage);
    RunningOperation running;
    std::unique_ptr<DirReadProgress> window;
    if (progress == Progress::kShown) window = std::make_unique<DirReadProgress>(&m_listing->count);
    // The stop callback looks at Esc only when the window is shown, so a quiet open cannot be cut
    // short.
    const auto read = ArchiveListingThread::read(
        m_listing, path, [progress] { return progress == Progress::kShown && escapePressed(); });
    // The window goes before any return, the error return included.
    window.reset();
    if (read.error) return read.error;
    m_fileTime = nanoseconds(read.status.st_mtim);
    m_fileSize = int64_t(read.status.st_size);
    // The archive file's own DOS date and time date the ".." entry of every directory.
    DosDateTime stamp = DosDateTime::fromTime(read.status.st_mtime);
    m_date = stamp.date;
    m_time = stamp.time;
    m_type = read.type;
    m_error = m_listing->error();
    // A recognised but broken archive also returns ENOEXEC, with error() set.
    if (m_type == kArchiveNone || m_error) return ENOEXEC;
    // findFirst() and findNext() rely on this order: they find a directory's entries by lower
    // bound and stop at the first entry outside it.
    m_listing->entries().sort();
    return 0;
}

const ArchiveEntryStore& CArchive::entries() const {
    return m_listing->entries();
}

entry* CArchive::makeEntry(const wchar_t* name, uint16_t flags, uint64_t size, uint16_t date,
                           uint16_t time) const {
    entry* e = entry::create(name);
    bool directory = flags & kArchiveDirectory;
    // Names starting with "." are hidden, except "..": ".profile" is hidden, ".." is not.
    e->attributes = uint16_t((directory ? kEntryDirectory : 0) |
                             (name[0] == L'.' && std::wcscmp(name, L"..") != 0 ? kEntryHidden : 0));
    e->mode = uint16_t(directory ? S_IFDIR | 0755 : S_IFREG | 0644);
    // Directories and members of unknown size show 0 bytes.
    e->size = directory || size == kArchiveUnknownSize ? 0 : size;
    e->date = date;
    e->time = time;
    return e;
}

int CArchive::findFirst(const Westring& directory, entry*& found) {
    m_directory.assign(directory.c_str());
    // Without a listing the cursor starts at 0.
    m_next = m_listing ? m_listing->entries().lowerBound(m_directory.c_str()) : 0;
    // Cleared so that the first implicit directory of this listing is not taken for a repeat of an
    // earlier one.
    m_lastImplicit.clear();
    found = makeEntry(L"..", kArchiveDirectory, 0, m_date, m_time);
    return 0;
}

// True when e lies at or below the listed directory; restAt is where its
// directory goes on below it (npos when e lies in the directory itself).
bool CArchive::inDirectory(const ArchiveEntry& e, size_t& restAt) const {
    size_t length = m_directory.size();
    // At the root every entry belongs, and restAt 0 makes the first component of a non-empty
    // directory the implicit subdirectory.
    if (length == 0) {
        restAt = e.directory[0] ? 0 : std::wstring::npos;
        return true;
    }
    if (std::wcsncmp(e.directory, m_directory.c_str(), length) != 0) return false;
    if (e.directory[length] == 0) {
        restAt = std::wstring::npos;
        return true;
    }
    // A shared prefix is not enough: when listing "a", the directory "ab" is outside, while "a/b"
    // is inside with restAt 2.
    if (e.directory[length] != L'/') return false;
    restAt = length + 1;
    return true;
}

int CArchive::findNext(entry*& found) {
    const ArchiveEntryStore& store = entries();
    while (m_next < store.count()) {
        int32_t index = m_next++;
        const ArchiveEntry* e = store.peek(index);
        size_t restAt = 0;
        // The first entry outside the directory ends the walk, because the sorted store keeps the
        // directory's entries together.
        if (!inDirectory(*e, restAt)) break;
        if (restAt == std::wstring::npos) {
            found = makeEntry(e->name, e->flags, e->size, e->date, e->time);
            found->owner = uint16_t(e->owner);
            found->group = uint16_t(e->group);
            // Keeps the member's store index in the entry's reserved field.
            found->reserved = index;
            return 0;
        }
        // Deeper entries yield only their first component below the directory: when listing "a",
        // entries in "a/b/x" and "a/b/y" give "b" once.
        const wchar_t* rest = e->directory + restAt;
        const wchar_t* slash = std::wcschr(rest, L'/');
        std::wstring component(rest, slash ? size_t(slash - rest) : std::wcslen(rest));
        // Repeats are adjacent in sorted order, so remembering the last one is enough.
        if (component == m_lastImplicit) continue;
        m_lastImplicit = component;
        // A directory the archive stores as a member was listed as itself.
        if (store.find(m_directory.c_str(), component.c_str()) >= 0) continue;
        // An implicit directory takes the date and time of the first entry found below it.
        found = makeEntry(component.c_str(), kArchiveDirectory, 0, e->date, e->time);
        return 0;
    }
    // Later calls return kScanEnd at once.
    m_next = store.count();
    return kScanEnd;
}

void CArchive::directorySize(const Westring& directory, uint64_t& size, int& files) const {
    size = 0;
    files = 0;
    const ArchiveEntryStore& store = entries();
    std::wstring inside(directory.c_str());
    size_t length = inside.size();
    for (int32_t i = store.lowerBound(inside.c_str()); i < store.count(); ++i) {
        const ArchiveEntry* e = store.peek(i);
        // At the root (length 0) every entry counts; otherwise the walk stops at the first entry
        // that is not at or below the directory.
        if (length && (std::wcsncmp(e->directory, inside.c_str(), length) != 0 ||
                       (e->directory[length] != 0 && e->directory[length] != L'/')))
            break;
        if (e->isDirectory()) continue;
        // A member of unknown size adds nothing to the size but is still counted as a file.
        if (e->size != kArchiveUnknownSize) size += e->size;
        ++files;
    }
}

// Unknown sizes and unknown compressed sizes are each left out of their own sum.
void CArchive::totals(uint64_t& size, uint64_t& compressed) const {
    size = compressed = 0;
    const ArchiveEntryStore& store = entries();
    for (int32_t i = 0; i < store.count(); ++i) {
        const ArchiveEntry* e = store.peek(i);
        if (e->size != kArchiveUnknownSize) size += e->size;
        if (e->compressedSize != kArchiveUnknownSize) compressed += e->compressedSize;
    }
}

bool CArchive::dotPrefixedAt(const Westring& directory) const {
    int32_t index = entries().lowerBound(directory.c_str());
    const ArchiveEntry* e = entries().peek(index);
    // False when there is no entry at that position.
    return e && e->dotPrefixed;
}

const ArchiveEntry* CArchive::member(const Westring& directory, const Westring& name) const {
    int32_t index = entries().find(directory.c_str(), name.c_str());
    // A negative index from find means there is no stored member, as for an implicit directory.
    return index < 0 ? nullptr : entries().peek(index);
}
