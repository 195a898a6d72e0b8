#include "panels/FileContentCompare.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ProgressIndicator.h"
#include "dialogs/ShortenPath.h"
#include "foundation/FileNameCodec.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kBarWidth = 36;

// Closes a descriptor at the end of a scope.
class FileHandle {
public:
    explicit FileHandle(const Westring& path)
        : m_fd(::open(fileNameToBytes(path).c_str(), O_RDONLY | O_CLOEXEC)) {
        if (m_fd >= 0) posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~FileHandle() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

FileContentCompare::FileContentCompare() = default;
FileContentCompare::~FileContentCompare() = default;

void FileContentCompare::showWindow(const Westring& directory) {
    Westring shown = directory;
    shortenPath(shown, kBarWidth);
    if (!m_window) {
        m_window = std::make_unique<Dialog>(-1, -2, 40, 6, colours[ccMessages]);
        m_window->writeCentred(-1, Westring(L" Comparing "));
        m_window->addProgressIndicator(1, 2, kBarWidth, &m_fraction);
    }
    m_window->setCursor(1, 1);
    m_window->clearToEndOfLine(colours[ccMessages]);
    m_window->writeText(1, 1, shown);
    m_filled = -1;
    showProgress(0, 1);
}

void FileContentCompare::showProgress(uint64_t done, uint64_t size) {
    m_fraction = size ? float(double(done) / double(size)) : 1.0f;
    // Redraw only when the bar changes: a large file passes thousands of
    // chunks.
    const int filled = ProgressIndicator::filledCells(kBarWidth, m_fraction);
    if (filled == m_filled) return;
    m_filled = filled;
    m_window->draw(0);
}

int FileContentCompare::readChunk(int fd, char* buffer, size_t& length) {
    length = 0;
    while (length < kChunk) {
        const ssize_t got = ::read(fd, buffer + length, kChunk - length);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) break;
        length += size_t(got);
    }
    return 0;
}

void FileContentCompare::showError(int error, const Westring& path) {
    messageBox(Westring::fromUtf8(std::strerror(error)), path);
}

FileContentCompare::Result FileContentCompare::compare(const Westring& directory,
                                                       const Westring& first,
                                                       const Westring& second, uint64_t size) {
    if (m_first.empty()) {
        m_first.resize(kChunk);
        m_second.resize(kChunk);
    }
    showWindow(directory);
    FileHandle a(first);
    if (a.fd() < 0) return showError(errno, first), kCancelled;
    FileHandle b(second);
    if (b.fd() < 0) return showError(errno, second), kCancelled;
    uint64_t done = 0;
    for (;;) {
        if (escapePressed() || breakFlag == BreakRequested) return kCancelled;
        size_t lengthA = 0, lengthB = 0;
        if (int error = readChunk(a.fd(), m_first.data(), lengthA)) {
            showError(error, first);
            return kCancelled;
        }
        if (int error = readChunk(b.fd(), m_second.data(), lengthB)) {
            showError(error, second);
            return kCancelled;
        }
        if (lengthA != lengthB || std::memcmp(m_first.data(), m_second.data(), lengthA) != 0)
            return kDifferent;
        if (lengthA == 0) return kEqual;
        done += lengthA;
        showProgress(done, size);
    }
}
