/*
 * Buffers a POSIX descriptor through one array. In Reading mode the array holds read-ahead: unread
 * bytes run from m_bufferPos to m_bufferFill, and m_filePos is the descriptor's offset just past
 * them. In Writing mode it holds m_bufferPos pending bytes due at m_filePos. read() and write()
 * switch modes themselves: writing first moves the descriptor back to tell(), and reading first
 * flushes. Every failure goes through fail(), which keeps the errno value for later calls.
 */
#include "foundation/StdFile.h"

#include "foundation/FileNameCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

StdFile::StdFile() : m_buffer(new unsigned char[BufferSize]) {}

StdFile::~StdFile() {
    StdFile::close();
    delete[] m_buffer;
}

int StdFile::open(const Westring& path, unsigned flags) {
    close();
    // OpenRead alone opens read-only; write access truncates unless appending.
    int oflags = O_RDONLY;
    if (flags & OpenWrite) {
        oflags = (flags & OpenRead) ? O_RDWR : O_WRONLY;
        if (!(flags & OpenAppend)) oflags |= O_TRUNC;
    }
    if (flags & OpenCreate) oflags |= O_CREAT;
    // Close-on-exec is set atomically with the open, so no child started by
    // another thread in between can inherit the descriptor.
    if (!(flags & OpenInherit)) oflags |= O_CLOEXEC;
    // The process umask still narrows these bits.
    mode_t permissions = (flags & OpenExecutable) ? 0775 : 0664;
    m_error = 0;
    m_name = path;
    m_textMode = (flags & OpenText) != 0;
    m_mode = Reading;
    m_bufferPos = m_bufferFill = 0;
    m_filePos = 0;
    int fd = ::open(FileNameCodec::toBytes(path).c_str(), oflags, permissions);
    // On failure m_fd stays -1, so the object counts as closed.
    if (fd < 0) return fail(errno);
    m_fd = fd;
    if (flags & OpenAppend) {
        off_t end = lseek(m_fd, 0, SEEK_END);
        if (end < 0) return fail(errno);
        m_filePos = end;
    }
    return 0;
}

int StdFile::close() {
    if (m_fd < 0) return 0;
    // Only a failure to write pending output matters here; an earlier read
    // error is no reason to report the close as failed.
    int error = m_mode == Writing ? flush() : 0;
    // A close failure is reported only when the flush succeeded; either way the descriptor is gone
    // and the kept error becomes this result, replacing any earlier one.
    if (::close(m_fd) != 0 && error == 0) error = errno;
    m_fd = -1;
    m_bufferPos = m_bufferFill = 0;
    m_mode = Reading;
    m_error = error;
    return error;
}

int StdFile::fillBuffer() {
    ssize_t got;
    do {
        // Retries a read interrupted by a signal; reading zero bytes leaves m_bufferFill at 0,
        // which read() takes as the end.
        got = ::read(m_fd, m_buffer, BufferSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return fail(errno);
    m_bufferPos = 0;
    m_bufferFill = static_cast<size_t>(got);
    m_filePos += got;
    return 0;
}

int StdFile::read(void* buffer, size_t n, size_t* count) {
    if (count) *count = 0;
    if (m_error) return m_error;
    if (m_fd < 0) return fail(EBADF);
    if (m_mode == Writing) {
        if (int error = flush()) return error;
        m_mode = Reading;
    }
    unsigned char* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    // Serves buffered bytes first, then reads straight into the caller's memory when at least a
    // buffer's worth is still wanted, else refills.
    while (done < n) {
        if (m_bufferPos < m_bufferFill) {
            size_t chunk = std::min(n - done, m_bufferFill - m_bufferPos);
            memcpy(out + done, m_buffer + m_bufferPos, chunk);
            m_bufferPos += chunk;
            done += chunk;
            continue;
        }
        if (n - done >= BufferSize) {
            // Large reads bypass the buffer.
            ssize_t got = ::read(m_fd, out + done, n - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return fail(errno);
            if (got == 0) break;
            m_filePos += got;
            // The buffer is emptied so tell() stays equal to m_filePos.
            m_bufferPos = m_bufferFill = 0;
            done += static_cast<size_t>(got);
            continue;
        }
        if (int error = fillBuffer()) return error;
        if (m_bufferFill == 0) break;
    }
    if (count) *count = done;
    // E.g. n = 10 with 4 bytes left: with a count this returns 0 and sets *count to 4; without one
    // it returns EndOfFile.
    if (done == n || (count && done > 0)) return 0;
    return fail(EndOfFile);
}

int StdFile::readByte() {
    // Takes the fast path only while reading with bytes buffered; everything else goes through
    // read(), which switches mode and keeps errors.
    if (m_bufferPos < m_bufferFill && m_mode == Reading) return m_buffer[m_bufferPos++];
    unsigned char byte;
    size_t count;
    if (read(&byte, 1, &count) != 0) return -1;
    return byte;
}

int StdFile::readLine(char* buffer, size_t size) {
    if (size == 0) return fail(EINVAL);
    size_t length = 0;
    bool any = false;
    // Stops one short of size to leave room for the terminating zero.
    while (length + 1 < size) {
        int byte = readByte();
        if (byte < 0) break;
        any = true;
        if (byte == '\n' || byte == 0) break;
        buffer[length++] = static_cast<char>(byte);
    }
    // E.g. for abc followed by CR LF, the loop stops at the LF having stored abc and the CR, and
    // the CR is dropped here.
    while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n'))
        --length;
    buffer[length] = 0;
    // A line holding only a line feed still counts as read and gives an empty string.
    if (any) return 0;
    return m_error ? m_error : fail(EndOfFile);
}

int StdFile::switchToWriting() {
    if (m_mode == Writing) return 0;
    // The descriptor stands past the unread part of the buffer; put it back
    // where the caller thinks the file position is.
    if (m_bufferPos < m_bufferFill) {
        // tell() still uses the Reading formula here, since the mode has not switched yet.
        int64_t position = StdFile::tell();
        if (lseek(m_fd, position, SEEK_SET) < 0) return fail(errno);
        m_filePos = position;
    }
    m_bufferPos = m_bufferFill = 0;
    m_mode = Writing;
    return 0;
}

int StdFile::writeOut(const void* data, size_t n) {
    const char* bytes = static_cast<const char*>(data);
    // Loops over short and interrupted writes until all n bytes are out, advancing m_filePos with
    // each.
    while (n > 0) {
        ssize_t written = ::write(m_fd, bytes, n);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return fail(errno);
        bytes += written;
        n -= static_cast<size_t>(written);
        m_filePos += written;
    }
    return 0;
}

int StdFile::flush() {
    // EndOfFile is negative, so only a real error blocks the flush.
    if (m_error > 0) return m_error;
    if (m_mode != Writing || m_bufferPos == 0) return 0;
    size_t pending = m_bufferPos;
    m_bufferPos = 0;
    return writeOut(m_buffer, pending);
}

int StdFile::write(const void* data, size_t n) {
    // Having read to the end is no reason to refuse output.
    if (m_error == EndOfFile) m_error = 0;
    if (m_error) return m_error;
    if (m_fd < 0) return fail(EBADF);
    if (int error = switchToWriting()) return error;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    while (n > 0) {
        // With an empty buffer, a request of a buffer's worth or more is written directly, all
        // remaining bytes at once.
        if (m_bufferPos == 0 && n >= BufferSize) return writeOut(bytes, n);
        size_t chunk = std::min(n, BufferSize - m_bufferPos);
        memcpy(m_buffer + m_bufferPos, bytes, chunk);
        m_bufferPos += chunk;
        bytes += chunk;
        n -= chunk;
        // A full buffer goes out at once, so the next chunk starts at position 0.
        if (m_bufferPos == BufferSize) {
            if (int error = flush()) return error;
        }
    }
    return 0;
}

int StdFile::writeText(const char* text) {
    if (!m_textMode) return write(text, strlen(text));
    // Each LF becomes CR LF; text after the last one is written as is.
    while (const char* lineFeed = strchr(text, '\n')) {
        if (int error = write(text, static_cast<size_t>(lineFeed - text))) return error;
        if (int error = write("\r\n", 2)) return error;
        text = lineFeed + 1;
    }
    return write(text, strlen(text));
}

int StdFile::writeLine(const char* text) {
    if (int error = writeText(text)) return error;
    return writeText("\n");
}

int StdFile::seek(int64_t offset) {
    if (m_fd < 0) return fail(EBADF);
    if (m_error == EndOfFile) m_error = 0;
    if (m_error) return m_error;
    if (int error = flush()) return error;
    // After the flush in Writing mode m_bufferFill is 0, so only read-ahead can be reused. E.g.
    // with m_filePos 8192 and 4096 bytes buffered, bufferStart is 4096, and seek(5000) sets
    // m_bufferPos to 904 without a system call.
    int64_t bufferStart = m_filePos - static_cast<int64_t>(m_bufferFill);
    if (m_mode == Reading && m_bufferFill > 0 && offset >= bufferStart && offset <= m_filePos) {
        m_bufferPos = static_cast<size_t>(offset - bufferStart);
        return 0;
    }
    // Checked after the buffer test, which never accepts a negative offset because bufferStart is
    // at least 0.
    if (offset < 0) return fail(EINVAL);
    if (lseek(m_fd, offset, SEEK_SET) < 0) return fail(errno);
    m_filePos = offset;
    m_bufferPos = m_bufferFill = 0;
    return 0;
}

int64_t StdFile::tell() const {
    if (m_mode == Writing) return m_filePos + static_cast<int64_t>(m_bufferPos);
    // E.g. 4096 bytes buffered with 100 consumed and m_filePos 4096 gives 100.
    return m_filePos - static_cast<int64_t>(m_bufferFill - m_bufferPos);
}

int StdFile::truncate(int64_t length) {
    if (m_fd < 0) return fail(EBADF);
    if (int error = flush()) return error;
    if (ftruncate(m_fd, length) != 0) return fail(errno);
    // Read-ahead past the new end is gone from the file: drop the buffer so
    // the next read sees the file as it now is, from the same position.
    if (m_mode == Reading && m_bufferFill > 0 && m_filePos > length) {
        // E.g. when reading at 100 with m_filePos 4096, truncate(50) moves the descriptor back to
        // 100 and empties the buffer.
        int64_t position = StdFile::tell();
        if (lseek(m_fd, position, SEEK_SET) < 0) return fail(errno);
        m_filePos = position;
        m_bufferPos = m_bufferFill = 0;
    }
    return 0;
}

int StdFile::size(int64_t& result) {
    struct stat info;
    if (m_fd < 0) return fail(EBADF);
    if (fstat(m_fd, &info) != 0) return fail(errno);
    // Pending output is part of the file as the caller sees it.
    result = std::max<int64_t>(info.st_size, StdFile::tell());
    return 0;
}

int StdFile::modificationTime(FileTime& result) {
    struct stat info;
    if (m_fd < 0) return fail(EBADF);
    if (fstat(m_fd, &info) != 0) return fail(errno);
    result = FileTime::fromTimespec(info.st_mtim);
    return 0;
}

int StdFile::setModificationTime(FileTime time) {
    if (m_fd < 0) return fail(EBADF);
    if (int error = flush()) return error;
    timespec times[2];
    // With UTIME_OMIT the access time is left as is and tv_sec is ignored.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = time.toTimespec();
    if (futimens(m_fd, times) != 0) return fail(errno);
    return 0;
}

int StdFile::setModificationTime(uint16_t packedDate, uint16_t packedTime) {
    // Converts the packed date and time pair through FileTime and sets that.
    return setModificationTime(FileTime::fromPackedDateTime(packedDate, packedTime));
}
