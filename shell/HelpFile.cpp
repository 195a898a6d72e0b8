/*
 * Reads the binary help file into memory in one piece and walks its topic records when asked.
 * load() sizes a buffer from fstat, fills it through readAll and hands it to loadImage.
 * findTopic() steps from header to header and passes the chosen record's text to decodeLines,
 * which cuts it at zero bytes and converts each line from the code page.
 */
#include "shell/HelpFile.h"

#include "foundation/CodePage.h"
#include "foundation/FileNameCodec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kHeaderSize = 4;

// Reads exactly size bytes; returns 0 or an errno value (EIO when the file
// shrank while being read).
int readAll(int fd, uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // A zero-byte read before size bytes have arrived means the end of the file came early.
        if (n == 0) return EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

} // namespace

int HelpFile::load(const Westring& path) {
    // Dropping the old image first means any failure below returns with nothing loaded.
    unload();
    int fd = open(FileNameCodec::toBytes(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    int error = fstat(fd, &st) == 0 ? 0 : errno;
    if (error == 0 && !S_ISREG(st.st_mode)) error = EINVAL;
    std::vector<uint8_t> image;
    if (error == 0) {
        image.resize(static_cast<size_t>(st.st_size));
        error = readAll(fd, image.data(), image.size());
    }
    close(fd);
    if (error == 0) loadImage(std::move(image));
    return error;
}

void HelpFile::unload() {
    m_image.clear();
    m_image.shrink_to_fit();
    m_loaded = false;
}

unsigned HelpFile::wordAt(size_t offset) const {
    return m_image[offset] | (static_cast<unsigned>(m_image[offset + 1]) << 8);
}

bool HelpFile::findTopic(unsigned topic, std::vector<Westring>& lines) const {
    lines.clear();
    size_t offset = 0;
    // Checking the remaining size first keeps both wordAt reads inside the image.
    while (m_image.size() - offset >= kHeaderSize) {
        unsigned number = wordAt(offset);
        size_t length = wordAt(offset + 2);
        if (length < kHeaderSize)
            return false; // a malformed record: stepping by it would never advance
        // The end is clamped so a record cut short stops at the image end: offset 10, length 50
        // and image size 40 give end 40.
        size_t end = offset + length < m_image.size() ? offset + length : m_image.size();
        if (number == topic || number == kLastTopic) {
            decodeLines(offset + kHeaderSize, end, lines);
            return true;
        }
        offset = end;
    }
    return false;
}

void HelpFile::decodeLines(size_t begin, size_t end, std::vector<Westring>& lines) const {
    const char* text = reinterpret_cast<const char*>(m_image.data());
    size_t start = begin;
    for (size_t i = begin; i <= end; ++i) {
        // At i == end, a last line without its zero byte is kept only when it is not empty, and
        // text[end] is never read; two zero bytes in a row give an empty line.
        bool lineEnds = i == end ? i > start : text[i] == 0;
        if (!lineEnds) continue;
        Westring line;
        CodePage::toWide(kCodePage, text + start, static_cast<int>(i - start), line);
        lines.push_back(line);
        start = i + 1;
    }
}
