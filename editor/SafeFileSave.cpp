/*
 * Saves a file so that a failed save leaves the old contents whole. After resolving a symbolic
 * link, save either writes a synced temporary file beside the target, gives it the old owner,
 * group and mode, and renames it over the target; or, where mustSaveInPlace or replace rules that
 * out, it reserves disk space and rewrites the file itself. The saving methods return 0 or an
 * errno value.
 */
#include "editor/SafeFileSave.h"

#include "foundation/FileNameCodec.h"
#include "foundation/StaleTemporaries.h"
#include "foundation/TextFileReader.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace VNEditor {

namespace {

// "/a/b" gives "/a", "/b" gives "/", and a name without a slash gives ".".
Estring directoryOf(const Estring& path) {
    const char* slash = strrchr(path.c_str(), '/');
    if (!slash) return Estring(".");
    if (slash == path.c_str()) return Estring("/");
    return Estring(path.c_str(), static_cast<int>(slash - path.c_str()));
}

const char* nameOf(const Estring& path) {
    const char* slash = strrchr(path.c_str(), '/');
    return slash ? slash + 1 : path.c_str();
}

// Makes the rename itself durable; a failure here loses nothing.
void syncDirectory(const Estring& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

// Flushing first puts what the reader still buffers into the file before fsync runs.
int syncAndClose(TextFileReader& file) {
    if (int error = file.flush()) return error;
    if (fsync(file.descriptor()) != 0) return errno;
    return file.close();
}

// umask can be read only by setting it, so it is put back at once; a mask of 022 gives 0644.
mode_t creationMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

Estring SafeFileSave::target(const Estring& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved)) return Estring(resolved);
    // A link to a file not there yet: the save creates the file it names.
    char link[PATH_MAX];
    // One byte is kept for the terminator that readlink does not write; a relative link counts
    // from the link's own directory.
    ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) return path;
    link[n] = 0;
    if (link[0] == '/') return Estring(link);
    return directoryOf(path) + "/" + link;
}

bool SafeFileSave::mustSaveInPlace(const Estring& target, const Estring& directory) {
    struct stat st;
    if (stat(target.c_str(), &st) != 0) return false;
    // A rename would leave the other hard links on the old contents.
    if (st.st_nlink > 1) return true;
    if (faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return true;
    return st.st_uid != geteuid() && geteuid() != 0;
}

int SafeFileSave::save(const Westring& path, const SizeOf& sizeOf, const Writer& writer,
                       Method* used) {
    const Estring file = target(FileNameCodec::toBytes(path));
    const Estring directory = directoryOf(file);
    bool fallBack = mustSaveInPlace(file, directory);
    if (!fallBack) {
        // replace sets fallBack only when it could not make or own the temporary; its other errors
        // are returned as they are.
        int error = replace(file, directory, writer, fallBack);
        if (!fallBack) {
            if (used) *used = Method::kReplace;
            return error;
        }
    }
    if (used) *used = Method::kInPlace;
    return inPlace(file, sizeOf(), writer);
}

int SafeFileSave::replace(const Estring& target, const Estring& directory, const Writer& writer,
                          bool& fallBack) {
    struct stat old;
    const bool existed = stat(target.c_str(), &old) == 0;
    // What a save killed part-way left behind goes first.
    const Estring prefix = Estring(".") + nameOf(target) + ".";
    StaleTemporaries::remove(directory, prefix);
    Estring pattern = directory + "/" + prefix + "XXXXXX";
    // mkostemp writes the chosen name over XXXXXX in pattern's own buffer, so pattern then names
    // the temporary for the rename and the unlink.
    int fd = mkostemp(pattern.buffer(pattern.length()), O_CLOEXEC);
    if (fd < 0) {
        // No file may be made here after all: the old file is rewritten.
        fallBack = errno == EACCES || errno == EPERM;
        return errno;
    }
    int error = 0;
    if (existed) {
        // A failed fchown is not an error when the old owner and group are already the effective
        // ids, since the new file has them anyway.
        if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
            (old.st_uid != geteuid() || old.st_gid != getegid()))
            error = errno;
        // 07777 keeps the old set-id and sticky bits along with the permissions.
        if (!error && fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    } else if (fchmod(fd, creationMode()) != 0) {
        error = errno;
    }
    // The descriptor stays open, holding the claim, until the rename.
    StaleTemporaries::claim(fd);
    const Westring temporary = FileNameCodec::toWide(pattern);
    if (error) {
        // The owner or group could not be kept: write the old file instead.
        unlink(pattern.c_str());
        ::close(fd);
        fallBack = true;
        return error;
    }
    TextFileReader file;
    error = file.open(temporary, StdFile::OpenWrite | StdFile::OpenRead, EncodingUtf8);
    if (!error) error = writer(file);
    if (!error) error = syncAndClose(file);
    file.close();
    // Renaming only after the sync leaves the name on either the old file or the whole new one;
    // after any failure the temporary is unlinked.
    if (!error && rename(pattern.c_str(), target.c_str()) != 0) error = errno;
    if (error) unlink(pattern.c_str());
    ::close(fd);
    if (error) return error;
    syncDirectory(directory);
    return 0;
}

int SafeFileSave::reserveSpace(int fd, uint64_t size) {
    struct stat st;
    if (fstat(fd, &st) != 0) return errno;
    if (size <= static_cast<uint64_t>(st.st_size)) return 0;
    // FALLOC_FL_KEEP_SIZE allocates blocks without changing the length, so the old contents still
    // read the same.
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    // Without reservation, at least make sure the free space is there.
    struct statvfs fs;
    if (fstatvfs(fd, &fs) != 0) return errno;
    // Blocks the file holds count as usable because the rewrite reuses them: 4 MB held and 5 MB
    // free allow 9 MB but not 10 MB.
    const uint64_t held = static_cast<uint64_t>(st.st_blocks) * 512;
    const uint64_t available = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    return size > held + available ? ENOSPC : 0;
}

int SafeFileSave::inPlace(const Estring& target, uint64_t expectedSize, const Writer& writer) {
    TextFileReader file;
    int error = file.open(FileNameCodec::toWide(target),
                          StdFile::OpenWrite | StdFile::OpenRead | StdFile::OpenAppend |
                              StdFile::OpenCreate,
                          EncodingUtf8);
    // Reserving before the seek and the writer makes a full disk fail the save before any old byte
    // changes.
    if (!error) error = reserveSpace(file.descriptor(), expectedSize);
    if (!error) error = file.seek(0);
    if (!error) error = writer(file);
    if (!error) error = syncAndClose(file);
    file.close();
    return error;
}

} // namespace VNEditor
