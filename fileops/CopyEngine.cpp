#include "fileops/CopyEngine.h"

#include "dialogs/MessageBox.h"
#include "fileops/CopyProgress.h"
#include "fileops/DeleteEngine.h"
#include "fileops/DescriptionFiles.h"
#include "fileops/DirectoryNames.h"
#include "fileops/FileErrorBox.h"
#include "fileops/FileSync.h"
#include "fileops/OperationState.h"
#include "foundation/FileDescriptor.h"
#include "foundation/FileNameCodec.h"
#include "foundation/PathName.h"
#include "foundation/StaleTemporaries.h"
#include "panels/DosDateTime.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Estring bytesOf(const Westring& path) {
    return fileNameToBytes(path);
}

bool lstatOf(const Westring& path, struct stat& status) {
    return lstat(bytesOf(path).c_str(), &status) == 0;
}

bool sameFile(const Westring& a, const Westring& b) {
    struct stat sa, sb;
    return lstatOf(a, sa) && lstatOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool isDirectory(const Westring& path) {
    struct stat status;
    return lstatOf(path, status) && S_ISDIR(status.st_mode);
}

Westring parentOf(const Westring& path) {
    Westring directory = PathName::directoryPart(PathName::withoutTrailingSeparator(path));
    return directory.empty() ? Westring(L".") : directory;
}

// The canonical form of a path whose last component may not exist yet.
bool resolve(const Westring& path, std::string& out) {
    char buffer[PATH_MAX];
    const Westring trimmed = PathName::withoutTrailingSeparator(path);
    if (realpath(bytesOf(trimmed).c_str(), buffer)) {
        out = buffer;
        return true;
    }
    if (!realpath(bytesOf(parentOf(trimmed)).c_str(), buffer)) return false;
    out = buffer;
    if (out != "/") out += "/";
    out += bytesOf(PathName::namePart(trimmed)).c_str();
    return true;
}

// renameat2 with RENAME_NOREPLACE where the file system has it; elsewhere
// a look before the rename (not atomic, but the best that is offered).
int renameNoReplace(const Estring& from, const Estring& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat status;
    if (lstat(to.c_str(), &status) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Reading the umask means setting it, so it is read once per command.
mode_t currentUmask() {
    const mode_t old = umask(022);
    umask(old);
    return old;
}

Westring lowerCase(const Westring& name) {
    Westring lowered = name;
    return lowered.toLower();
}

} // namespace

CopyEngine::CopyEngine(CopyProgress& progress, DescriptionFiles& descriptions,
                       DeleteEngine& deleter)
    : m_progress(progress), m_descriptions(descriptions), m_deleter(deleter),
      m_umask(currentUmask()) {}

void CopyEngine::reset() {
    m_policy = kAsk;
    m_mergeAll = false;
}

bool CopyEngine::destinationNotOlder(const Westring& source, const Westring& destination) {
    struct stat s, d;
    if (stat(bytesOf(source).c_str(), &s) != 0 || stat(bytesOf(destination).c_str(), &d) != 0)
        return false;
    const DosDateTime sp = DosDateTime::fromTime(s.st_mtime);
    const DosDateTime dp = DosDateTime::fromTime(d.st_mtime);
    if (dp.date != sp.date) return dp.date > sp.date;
    return dp.time >= sp.time;
}

bool CopyEngine::isInside(const Westring& source, const Westring& destination) {
    std::string s, d;
    if (!resolve(source, s) || !resolve(destination, d)) return false;
    if (d == s) return true;
    if (s == "/") return true;
    return d.size() > s.size() && d.compare(0, s.size(), s) == 0 && d[s.size()] == '/';
}

bool CopyEngine::skipAsNotOlder(const Westring& source, const Westring& destination) const {
    if (m_policy != kIfOlder || isDirectory(source)) return false;
    struct stat status;
    return lstatOf(destination, status) && !S_ISDIR(status.st_mode) &&
           destinationNotOlder(source, destination);
}

int CopyEngine::copyEntry(const Westring& source, const Westring& destination, int index,
                          int count) {
    m_progress.show(CopyProgress::kCopying, source, destination, index, count);
    return runEntry(source, destination, false);
}

int CopyEngine::moveEntry(const Westring& source, const Westring& destination, int index,
                          int count) {
    m_progress.show(CopyProgress::kMoving, source, destination, index, count);
    return runEntry(source, destination, true);
}

// The device of the directory that will hold path; false when unknown. The
// entries of one command mostly go to one directory, so its device is kept.
bool CopyEngine::destinationDevice(const Westring& path, dev_t& device) {
    const Westring parent = parentOf(path);
    if (!m_parentPath.empty() && parent.sameAs(m_parentPath)) {
        device = m_parentDevice;
        return true;
    }
    struct stat status;
    if (stat(bytesOf(parent).c_str(), &status) != 0) return false;
    m_parentPath = parent;
    m_parentDevice = status.st_dev;
    device = status.st_dev;
    return true;
}

// The loop shared by copy and move: try, then settle an existing destination
// or an error with the user, and try again when they say so.
int CopyEngine::runEntry(const Westring& source, const Westring& destination, bool move) {
    struct stat status;
    bool rename = false;
    if (move && lstatOf(source, status)) {
        dev_t device;
        // An unknown device still tries the rename, which then says why not.
        rename = !destinationDevice(destination, device) || device == status.st_dev;
    }
    // Once the user agreed to overwrite, every further try puts the copy in
    // the destination's place.
    Replace replace = Replace::No;
    for (;;) {
        if (skipAsNotOlder(source, destination)) return 0;
        int result = attempt(source, destination, move, rename, replace);
        if (result == kAgain) continue;
        if (result == 0 || result == kCancel || result == kSkipped) return result;
        if (result == EEXIST && replace == Replace::No)
            result = handleExisting(source, destination, !move, replace);
        else
            result = handleError(result, source, destination);
        if (result != kAgain) return result;
    }
}

int CopyEngine::attempt(const Westring& source, const Westring& destination, bool move,
                        bool& rename, Replace replace) {
    if (OperationState::shouldStop()) return kCancel;
    if (move && rename) return renameEntry(source, destination, rename, replace);
    return copyCore(source, destination, move, replace);
}

// A move within one device. Directories the system will not rename (into
// themselves, onto an existing directory, across a mount) fall back to being
// moved entry by entry.
int CopyEngine::renameEntry(const Westring& source, const Westring& destination, bool& rename,
                            Replace replace) {
    const Estring from = bytesOf(source);
    const Estring to = bytesOf(destination);
    // Renaming over the old destination replaces it in one step.
    const int error = replace == Replace::Yes
                          ? (::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno)
                          : renameNoReplace(from, to);
    if (error == 0) {
        if (replace == Replace::Yes) m_descriptions.remove(destination);
        m_descriptions.move(source, destination);
        return 0;
    }
    const bool directory = isDirectory(source);
    if (error == EXDEV || (directory && (error == EINVAL || error == EBUSY || error == EPERM))) {
        rename = false;
        return kAgain;
    }
    if (error == EEXIST && directory && isDirectory(destination)) {
        rename = false;
        return kAgain;
    }
    return error;
}

int CopyEngine::handleExisting(const Westring& source, const Westring& destination, bool offerOlder,
                               Replace& replace) {
    if (sameFile(source, destination)) {
        const int answer = messageBox(L"File cannot overwrite itself", destination.c_str(), mbOk);
        return answer == 27 ? kCancel : kSkipped;
    }
    switch (m_policy) {
    case kNever:
        return kSkipped;
    case kAlways:
    case kIfOlder:
        break; // If Older gets here only for an older destination
    default: {
        const int flags = offerOlder ? mbOkCancelSkipAllNoneOlder : mbOkCancelSkipAllNone;
        const int answer =
            messageBox(L"File already exists, Overwrite?", destination.c_str(), flags | mbMessage);
        if (answer == 27) return kCancel;
        if (answer == 'a') m_policy = kAlways;
        if (answer == 'e') m_policy = kNever;
        if (answer == 'd') {
            m_policy = kIfOlder;
            return kAgain;
        }
        if (answer != 'y' && answer != 'a') return kSkipped;
    }
    }
    // A file is never deleted to make room for its replacement: the copy is
    // made beside it and takes its place only once complete. Only a
    // directory is removed first (a file cannot be renamed over it).
    if (!isDirectory(source) && !isDirectory(destination)) {
        const int check = m_deleter.checkOverwrite(destination);
        if (check != 0) return check == DeleteEngine::kCancel ? kCancel : kSkipped;
        replace = Replace::Yes;
        return kAgain;
    }
    const int result = m_deleter.deleteFile(destination, DeleteEngine::kPartOf);
    if (result == 0) return kAgain;
    return result == DeleteEngine::kCancel ? kCancel : kSkipped;
}

int CopyEngine::handleError(int error, const Westring& source, const Westring& destination) {
    const int answer = FileErrorBox::show(error, source, destination);
    if (answer == 'r') return kAgain;
    return answer == 27 ? kCancel : error;
}

int CopyEngine::copyCore(const Westring& source, const Westring& destination, bool move,
                         Replace replace) {
    struct stat status;
    if (!lstatOf(source, status)) return errno;
    if (S_ISDIR(status.st_mode)) return copyDirectory(source, destination, status, move);
    const int result = replace == Replace::Yes ? replaceWithCopy(source, destination, status, move)
                                               : copyNonDirectory(source, destination, status,
                                                                  bytesOf(destination), move);
    if (result != 0) return result;
    return finish(source, destination, move, false);
}

// Creates the copy of a file, link or special file at `target`.
int CopyEngine::copyNonDirectory(const Westring& source, const Westring& destination,
                                 const struct stat& status, const Estring& target, bool move) {
    if (S_ISLNK(status.st_mode)) return copyLink(source, target);
    if (S_ISREG(status.st_mode)) return copyFile(source, destination, status, target, move);
    return copySpecial(target, status);
}

// The copy is made under a new name beside the destination, then renamed
// over it: until then the old destination is whole, whatever fails.
int CopyEngine::replaceWithCopy(const Westring& source, const Westring& destination,
                                const struct stat& status, bool move) {
    const Estring to = bytesOf(destination);
    Estring temporary;
    const int result = StaleTemporaries::createBeside(to, temporary, [&](const Estring& name) {
        return copyNonDirectory(source, destination, status, name, move);
    });
    if (result != 0) return result;
    if (::rename(temporary.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error;
    }
    m_descriptions.remove(destination);
    return 0;
}

// The copy exists: descriptions follow, and in move mode the source goes.
int CopyEngine::finish(const Westring& source, const Westring& destination, bool move,
                       bool isDirectory) {
    if (!move) {
        m_descriptions.copy(source, destination);
        return 0;
    }
    // The copy must survive a crash before the source goes: its data was
    // synced when written, its name is synced here.
    if (const int error = FileSync::directoryOf(bytesOf(destination))) return error;
    m_descriptions.move(source, destination);
    if (isDirectory) return removeMovedDirectory(source);
    const int result = m_deleter.deleteFile(source, DeleteEngine::kPartOf);
    if (result == DeleteEngine::kCancel) return kCancel;
    return result == 0 ? 0 : kSkipped;
}

int CopyEngine::copyLink(const Westring& source, const Estring& target) {
    std::string linked(PATH_MAX, '\0');
    const ssize_t length = readlink(bytesOf(source).c_str(), &linked[0], linked.size());
    if (length < 0) return errno;
    linked.resize(static_cast<size_t>(length));
    return symlink(linked.c_str(), target.c_str()) == 0 ? 0 : errno;
}

int CopyEngine::copySpecial(const Estring& target, const struct stat& status) {
    const mode_t mode = status.st_mode & (S_IFMT | 07777);
    return mknod(target.c_str(), mode, status.st_rdev) == 0 ? 0 : errno;
}

int CopyEngine::mergeQuestion(const Westring& destination) {
    if (m_mergeAll) return 0;
    const int answer = messageBox(L"Directory already exists, merge with source?",
                                  destination.c_str(), mbOkCancelSkipAllNone | mbMessage);
    if (answer == 'y') return 0;
    if (answer == 'a') {
        m_mergeAll = true;
        return 0;
    }
    return answer == 27 ? kCancel : kSkipped;
}

int CopyEngine::copyDirectory(const Westring& source, const Westring& destination,
                              const struct stat& status, bool move) {
    if (source.empty() || destination.empty()) {
        messageBox(L"Invalid Path", source.c_str(), mbOk);
        return kSkipped;
    }
    if (isInside(source, destination)) {
        const int answer =
            messageBox(L"Directory cannot be copied into itself", source.c_str(), mbOk);
        return answer == 27 ? kCancel : kSkipped;
    }
    const Estring target = bytesOf(destination);
    // Made writable for the owner first so a read-only source can be filled
    // in; the source's mode follows once the contents are there.
    const bool created = mkdir(target.c_str(), 0700) == 0;
    if (!created) {
        const int error = errno;
        if (error != EEXIST || !isDirectory(destination)) return error;
        if (PathName::namePart(source).find(L'/') < 0) {
            const int answer = mergeQuestion(destination);
            if (answer != 0) return answer;
        }
    }
    int result = copyChildren(source, destination, move);
    if (created) chmod(target.c_str(), status.st_mode & 07777);
    if (result != 0) return result;
    return finish(source, destination, move, true);
}

int CopyEngine::copyChildren(const Westring& source, const Westring& destination, bool move) {
    DirectoryNames names;
    int error = names.read(bytesOf(source).c_str());
    if (error) return error;
    const Westring from = PathName::withTrailingSeparator(source);
    const Westring to = PathName::withTrailingSeparator(destination);
    int result = 0;
    for (const DirectoryNames::Item& item : names.items()) {
        if (item.name == "descript.ion") continue;
        const Westring name = fileNameToWide(item.name.c_str());
        const Westring target = to + (m_lowerCaseNames ? lowerCase(name) : name);
        const int r =
            move ? moveEntry(from + name, target, 1, 1) : copyEntry(from + name, target, 1, 1);
        if (r == kCancel || OperationState::shouldStop()) return kCancel;
        if (r != 0) result = kSkipped;
    }
    return result;
}

// Every entry has been moved out; what may be left is the description file
// of entries that are gone.
int CopyEngine::removeMovedDirectory(const Westring& source) {
    const Estring bytes = bytesOf(source);
    const Estring descriptions =
        bytesOf(PathName::withTrailingSeparator(source) + Westring(DescriptionFiles::kFileName));
    ::unlink(descriptions.c_str());
    for (;;) {
        if (::rmdir(bytes.c_str()) == 0) return 0;
        const int answer = FileErrorBox::show(errno, source, source);
        if (answer == 27) return kCancel;
        if (answer != 'r') return kSkipped;
    }
}

// `destination` is the name the user is shown; the file is created at
// `target` (the destination itself, or a temporary name beside it).
int CopyEngine::copyFile(const Westring& source, const Westring& destination,
                         const struct stat& status, const Estring& target, bool move) {
    const int in = ::open(bytesOf(source).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return errno;
    // Created with the source's permission bits; only when the umask took
    // some away does a change of mode follow.
    const mode_t mode = status.st_mode & 07777;
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    // Held while the data goes in: a killed copy's temporary is then told
    // from one still being written.
    StaleTemporaries::claim(out);
    // From here on a failure must not leave a partial destination behind.
    uint64_t copied = 0;
    int result = copyData(in, out, source, destination, status, copied);
    if (result == 0) {
        const timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
        futimens(out, times);
        const mode_t created = mode & 0777 & ~m_umask;
        if (created != mode && fchmod(out, mode) != 0) fchmod(out, mode & 0777);
        // A move deletes the source next: the data must be on the disk.
        if (move) result = FileSync::file(out, target.c_str());
    }
    if (::close(out) != 0 && result == 0) result = errno;
    ::close(in);
    if (result != 0) {
        ::unlink(target.c_str());
        m_progress.takeBack(copied);
    }
    return result;
}

int CopyEngine::readBlock(int in, char* buffer, size_t length, const Westring& source,
                          const Westring& destination, long& count) {
    int retries = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer, length);
        if (n >= 0) {
            count = static_cast<long>(n);
            return 0;
        }
        const int error = errno;
        if (error == EINTR) continue;
        if (error == EIO && retries++ < kReadRetries) continue;
        const int answer = FileErrorBox::show(error, source, destination);
        if (answer == 27) return kCancel;
        if (answer != 'r') return kSkipped;
        retries = 0;
    }
}

// Copies one block inside the kernel where the file systems allow it (no
// round trip of the data through this process); 0 bytes at the end. Any
// failure other than a full disk hands the rest of the file to the plain
// read and write loop, which knows how to retry and report.
bool CopyEngine::kernelBlock(int in, int out, size_t length, long& count, int& error) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, length, 0);
    if (n >= 0) {
        count = static_cast<long>(n);
        return true;
    }
    error = errno;
    return error == ENOSPC || error == EDQUOT;
}

// A file with fewer blocks than its size has holes: only its data segments
// are copied, so the copy keeps the holes (and fits where the source's data
// fits). Everything else is copied to its end in one range.
int CopyEngine::copyData(int in, int out, const Westring& source, const Westring& destination,
                         const struct stat& status, uint64_t& copied) {
    const bool sparse =
        static_cast<uint64_t>(status.st_blocks) * 512 < static_cast<uint64_t>(status.st_size);
    if (!sparse) return copyRange(in, out, source, destination, UINT64_MAX, copied);
    return copySegments(in, out, source, destination, status, copied);
}

int CopyEngine::copySegments(int in, int out, const Westring& source, const Westring& destination,
                             const struct stat& status, uint64_t& copied) {
    const off_t size = status.st_size;
    off_t position = 0;
    while (position < size) {
        off_t data = lseek(in, position, SEEK_DATA);
        if (data < 0 && errno != ENXIO) {
            // No hole support after all: the rest is copied as it stands.
            if (lseek(in, position, SEEK_SET) < 0 || lseek(out, position, SEEK_SET) < 0)
                return errno;
            return copyRange(in, out, source, destination, UINT64_MAX, copied);
        }
        if (data < 0 || data > size) data = size;
        skipHole(static_cast<uint64_t>(data - position), copied);
        if (data == size) break;
        off_t hole = lseek(in, data, SEEK_HOLE);
        if (hole < 0 || hole > size) hole = size;
        if (lseek(in, data, SEEK_SET) < 0 || lseek(out, data, SEEK_SET) < 0) return errno;
        const int result =
            copyRange(in, out, source, destination, static_cast<uint64_t>(hole - data), copied);
        if (result != 0) return result;
        position = hole;
        if (OperationState::shouldStop()) return kCancel;
    }
    // A hole at the end is made by the length alone.
    return ftruncate(out, size) == 0 ? 0 : errno;
}

// Holes count as copied, so the progress bar still reaches the file's size.
void CopyEngine::skipHole(uint64_t length, uint64_t& copied) {
    if (length == 0) return;
    copied += length;
    m_progress.add(length);
}

// Copies up to `length` bytes from the current positions, in blocks of
// kBlockSize, stopping early at the end of the source.
int CopyEngine::copyRange(int in, int out, const Westring& source, const Westring& destination,
                          uint64_t length, uint64_t& copied) {
    bool kernel = true;
    std::unique_ptr<char[]> buffer;
    while (length > 0) {
        const size_t block = length < kBlockSize ? static_cast<size_t>(length) : kBlockSize;
        long count = 0;
        int result = 0;
        if (kernel && !kernelBlock(in, out, block, count, result)) {
            kernel = false;
            result = 0;
        }
        if (result != 0) return result;
        if (!kernel) {
            if (!buffer) buffer.reset(new char[kBlockSize]);
            result = readBlock(in, buffer.get(), block, source, destination, count);
            if (result != 0) return result;
            if (count > 0)
                result = FileDescriptor::writeAll(out, buffer.get(), static_cast<size_t>(count));
            if (result != 0) return result;
        }
        if (count == 0) return 0;
        length -= static_cast<uint64_t>(count);
        copied += static_cast<uint64_t>(count);
        m_progress.add(static_cast<uint64_t>(count));
        if (OperationState::shouldStop()) return kCancel;
    }
    return 0;
}
