/*
 * Compares pairs of files byte for byte on a detached reading thread, while the application thread
 * draws a progress window and polls for Esc or Break. compareAll copies the pairs into a shared
 * Job and hands compareEach to DetachedCall::run. compareEach walks the pairs in order, and
 * through compareFiles and readChunk it fills the per-pair flags and updates the Job's atomic
 * counters. The poll callback turns those counters into the bar through showProgress.
 */
#include "panels/FileContentCompare.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ProgressIndicator.h"
#include "dialogs/ShortenPath.h"
#include "foundation/FileNameCodec.h"
#include "panels/DetachedCall.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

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

bool interrupted() {
    return escapePressed() || breakFlag == BreakRequested;
}

} // namespace

// Allocated once per compareEach and reused for every pair, so a job holds two kChunk buffers in
// all.
struct FileContentCompare::Buffers {
    std::vector<char> first = std::vector<char>(kChunk);
    std::vector<char> second = std::vector<char>(kChunk);
};

// One comparison as the reading thread sees it. The application thread
// reads `current` and `done` for the bar, and the rest once the thread has
// returned.
struct FileContentCompare::Job {
    std::vector<Pair> pairs;
    std::vector<bool> different;
    std::atomic<size_t> current{0};
    std::atomic<uint64_t> done{0};
    // Set by the application thread when it stops waiting. compareFiles checks it once per chunk
    // pair, so a thread blocked in read sees it only after that read returns.
    std::atomic<bool> cancelled{false};
    int error = 0;
    Westring errorPath;
};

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
    // A zero size counts as complete. For example, 128 KiB done of 512 KiB gives 0.25, and the
    // window is redrawn only when that changes the number of filled cells.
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
    // Keeps reading until the chunk is full or the file ends, so both files are compared at the
    // same offsets even when read returns short counts. EINTR retries, and any other error returns
    // errno.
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

enum { kEqual, kDifferent, kFailed };

// Reading thread: kEqual, kDifferent, or kFailed with job.error set.
int FileContentCompare::compareFiles(const Pair& pair, Job& job, Buffers& buffers) {
    auto fail = [&](int error, const Westring& path) {
        job.error = error;
        job.errorPath = path;
        return kFailed;
    };
    FileHandle a(pair.first);
    if (a.fd() < 0) return fail(errno, pair.first);
    FileHandle b(pair.second);
    if (b.fd() < 0) return fail(errno, pair.second);
    while (!job.cancelled) {
        size_t lengthA = 0, lengthB = 0;
        if (int error = readChunk(a.fd(), buffers.first.data(), lengthA))
            return fail(error, pair.first);
        if (int error = readChunk(b.fd(), buffers.second.data(), lengthB))
            return fail(error, pair.second);
        // Chunks of unequal length mean the files differ in size. Equal short chunks compare only
        // their filled part.
        if (lengthA != lengthB ||
            std::memcmp(buffers.first.data(), buffers.second.data(), lengthA) != 0)
            return kDifferent;
        // Both files ended at the same point with every earlier byte equal.
        if (lengthA == 0) return kEqual;
        job.done += lengthA;
    }
    return kFailed;
}

// Reading thread: 0 when every pair was compared.
int FileContentCompare::compareEach(Job& job) {
    Buffers buffers;
    for (size_t i = 0; i < job.pairs.size(); ++i) {
        job.done = 0;
        job.current = i;
        const int result = compareFiles(job.pairs[i], job, buffers);
        // One failing pair ends the whole run, and the pairs after it keep false flags.
        if (result == kFailed) return -1;
        job.different[i] = result == kDifferent;
    }
    return 0;
}

bool FileContentCompare::compareAll(const Westring& directory, const std::vector<Pair>& pairs,
                                    std::vector<bool>& different) {
    different.assign(pairs.size(), false);
    if (pairs.empty()) return true;
    showWindow(directory);
    // Shared ownership keeps the Job alive for a reading thread that goes on after a cancelled
    // call returns.
    auto job = std::make_shared<Job>();
    job->pairs = pairs;
    job->different.assign(pairs.size(), false);
    const int result = DetachedCall::run([job] { return compareEach(*job); },
                                         [&] {
                                             showProgress(job->done, pairs[job->current].size);
                                             return interrupted();
                                         },
                                         1);
    // The thread is told to stop but is not waited for, and different stays all false.
    if (result == 1) {
        job->cancelled = true;
        return false;
    }
    if (job->error) {
        showError(job->error, job->errorPath);
        return false;
    }
    // Flags are copied only on success, so a failed or cancelled call leaves every flag false.
    different = job->different;
    // Quick files are never waited for; Esc pressed meanwhile still counts.
    return !interrupted();
}
