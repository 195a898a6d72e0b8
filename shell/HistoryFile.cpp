/*
 * Reads, appends to and replaces the history file through POSIX descriptors, turning its bytes
 * into line entries and back. Reading loads the whole file into memory and hands each intact line
 * to a callback through splitLines(). joinLines() and withLineEnd() build the reverse text, ending
 * each line with CR LF. appendLine() and rewrite() both create the parent directory first.
 * rewrite() replaces the file a symbolic link points to rather than the link, lock() locks that
 * same resolved name, and rewrite() takes no lock itself.
 */
#include "shell/HistoryFile.h"

#include "foundation/FileDescriptor.h"
#include "foundation/FileNameCodec.h"
#include "shell/ProgramFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Retries reads interrupted by a signal and reads until end of file. Returns 0 or the errno of the
// failing read; bytes read before a failure stay in contents.
int readWholeFile(int fd, std::string& contents) {
    char buffer[16384];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        contents.append(buffer, static_cast<size_t>(n));
    }
}

std::string withLineEnd(const Estring& line) {
    std::string text(line.c_str(), static_cast<size_t>(line.length()));
    text += "\r\n";
    return text;
}

} // namespace

Estring HistoryFile::systemPath() const {
    return FileNameCodec::toBytes(m_path);
}

bool HistoryFile::storable(const Estring& line) {
    int length = line.length();
    // A line of exactly kMaxLineBytes (4095) bytes passes and 4096 does not. strpbrk stops at the
    // first zero byte, so only a CR or LF before it counts.
    return length <= kMaxLineBytes && !std::strpbrk(line.c_str(), "\r\n");
}

int HistoryFile::readLines(const std::function<void(const Estring&)>& each) const {
    int fd = open(systemPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    std::string contents;
    int error = readWholeFile(fd, contents);
    close(fd);
    if (error) return error;
    splitLines(contents, each);
    return 0;
}

void HistoryFile::splitLines(const std::string& contents,
                             const std::function<void(const Estring&)>& each) {
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        // end is the LF position and next skips past it; a last line without LF still counts. For
        // "a\r\r\nb" both CRs are stripped, the entry is "a" and next lands on "b". A blank line
        // is passed on as an empty entry.
        size_t next = end == std::string::npos ? contents.size() : end + 1;
        if (end == std::string::npos) end = contents.size();
        while (end > start && contents[end - 1] == '\r')
            --end;
        // A zero byte would cut the entry short in an 8-bit string: such a
        // line is damage, not an entry.
        bool intact = !std::memchr(contents.data() + start, 0, end - start);
        // An over-long line is dropped whole, not cut to the limit.
        if (end - start <= static_cast<size_t>(kMaxLineBytes) && intact)
            each(Estring(contents.data() + start, static_cast<int>(end - start)));
        start = next;
    }
}

std::string HistoryFile::joinLines(const std::vector<Estring>& lines) {
    std::string text;
    for (const Estring& line : lines)
        if (storable(line)) text += withLineEnd(line);
    return text;
}

FileLock HistoryFile::lock() const {
    return FileLock(targetPath().c_str());
}

int HistoryFile::appendLine(const Estring& line) const {
    if (!storable(line)) return EINVAL;
    int error = ProgramFiles::ensureParentDirectory(m_path);
    if (error) return error;
    // The lock lives until return, so the append and any cut-back happen while no other holder of
    // lock() rewrites the file.
    FileLock held = lock();
    int fd = open(systemPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    struct stat before;
    // The size before writing lets a failed write be cut back to it. If fstat failed, the partial
    // bytes stay.
    const bool sized = fstat(fd, &before) == 0;
    std::string text = withLineEnd(line);
    error = FileDescriptor::writeAll(fd, text.data(), text.size());
    if (error && sized) (void)!ftruncate(fd, before.st_size);
    // A close error is reported only when the write succeeded, so the first error is the one
    // returned.
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}

Estring HistoryFile::targetPath() const {
    return ProgramFiles::replacementTarget(m_path);
}

int HistoryFile::rewrite(const std::vector<Estring>& lines) const {
    int error = ProgramFiles::ensureParentDirectory(m_path);
    if (error) return error;
    const Estring target = targetPath();
    const std::string text = joinLines(lines);
    Estring temp = target + ".XXXXXX";
    // mkostemp fills in the six X's in place and creates a new file beside the target, so the
    // rename below stays within one directory.
    int fd = mkostemp(temp.buffer(temp.length()), O_CLOEXEC);
    if (fd < 0) return errno;
    error = FileDescriptor::writeAll(fd, text.data(), text.size());
    if (close(fd) != 0 && error == 0) error = errno;
    // The rename happens only after a complete write and close, so readers see either the old file
    // or the whole new one.
    if (error == 0 && rename(temp.c_str(), target.c_str()) != 0) error = errno;
    // On any failure the temporary file is removed and the target is left as it was.
    if (error) unlink(temp.c_str());
    return error;
}
