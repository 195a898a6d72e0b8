#include "foundation/BlockCacheFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>

BlockCacheFile::BlockCacheFile() : m_readAheadBuffer(new unsigned char[BlockSize]) {}

BlockCacheFile::~BlockCacheFile() {
    BlockCacheFile::close();
    delete[] m_readAheadBuffer;
}

int BlockCacheFile::open(const Westring& path, unsigned flags) {
    close();
    if (int error = StdFile::open(path, flags)) return error;
    int64_t fileSize = 0;
    if (int error = size(fileSize)) {
        StdFile::close();
        return error;
    }
    m_knownSize = fileSize;
    m_position = 0;
    m_stopping = false;
    m_readAheadPending = false;
    m_readAheadOffset = -1;
    m_readAheadCount = 0;
    m_noWaitReads = true;
    m_wake.reset();
    m_readAheadDone.reset();
    return 0;
}

int BlockCacheFile::close() {
    stopReadAhead();
    for (int i = 0; i < m_blockCount; ++i)
        delete[] m_blocks[i].data;
    m_blockCount = 0;
    updateFront();
    return StdFile::close();
}

void BlockCacheFile::stopReadAhead() {
    if (!m_thread.running()) return;
    m_lock.lock();
    m_stopping = true;
    m_lock.unlock();
    m_wake.signal();
    m_thread.join();
}

void BlockCacheFile::readAheadMain(void* self) {
    static_cast<BlockCacheFile*>(self)->readAheadLoop();
}

void BlockCacheFile::readAheadLoop() {
    for (;;) {
        m_wake.wait();
        // Reset before looking at the request, so a request made from here
        // on signals again and is not lost.
        m_wake.reset();
        m_lock.lock();
        if (m_stopping) {
            m_lock.unlock();
            return;
        }
        if (m_readAheadPending) {
            m_readAheadPending = false;
            ssize_t got = readLocked(m_readAheadRequest, m_readAheadBuffer, BlockSize);
            m_readAheadOffset = m_readAheadRequest;
            m_readAheadCount = got > 0 ? got : 0;
        }
        m_lock.unlock();
        m_readAheadDone.signal();
    }
}

ssize_t BlockCacheFile::readLocked(int64_t offset, void* buffer, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t got = pread(descriptor(), static_cast<char*>(buffer) + done, n - done,
                            offset + static_cast<int64_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

void BlockCacheFile::updateFront() {
    if (m_blockCount == 0) {
        m_frontData = nullptr;
        m_frontStart = m_frontEnd = 0;
        return;
    }
    m_frontData = m_blocks[0].data;
    m_frontStart = m_blocks[0].offset;
    m_frontEnd = std::min(m_frontStart + BlockSize, m_knownSize);
    if (m_frontEnd < m_frontStart) m_frontEnd = m_frontStart;
}

int BlockCacheFile::findBlock(int64_t blockOffset) const {
    for (int i = 0; i < m_blockCount; ++i)
        if (m_blocks[i].offset == blockOffset) return i;
    return -1;
}

bool BlockCacheFile::isCached(int64_t blockOffset) const {
    return findBlock(blockOffset) >= 0;
}

void BlockCacheFile::moveToFront(int index) {
    Block block = m_blocks[index];
    memmove(m_blocks + 1, m_blocks, sizeof(Block) * index);
    m_blocks[0] = block;
}

int64_t BlockCacheFile::fillFront() {
    Block& block = m_blocks[0];
    // Output still in StdFile's buffer must reach the file before it is read.
    flush();
    m_lock.lock();
    int64_t got;
    if (!m_readAheadPending && m_readAheadOffset == block.offset && m_readAheadCount > 0) {
        std::swap(block.data, m_readAheadBuffer);
        got = m_readAheadCount;
        m_readAheadOffset = -1;
        ++m_readAheadHits;
    } else {
        // A request for this very block is no longer needed.
        if (m_readAheadPending && m_readAheadRequest == block.offset) m_readAheadPending = false;
        got = readLocked(block.offset, block.data, BlockSize);
    }
    m_lock.unlock();
    if (got < 0) {
        memset(block.data, 0xFF, BlockSize);
        return -1;
    }
    return got;
}

void BlockCacheFile::loadBlock(int64_t blockOffset) {
    if (m_blockCount < MaxBlocks) {
        memmove(m_blocks + 1, m_blocks, sizeof(Block) * m_blockCount);
        m_blocks[0].data = new unsigned char[BlockSize];
        ++m_blockCount;
    } else {
        moveToFront(m_blockCount - 1);
    }
    m_blocks[0].offset = blockOffset;
    int64_t got = fillFront();
    if (got == BlockSize) chooseReadAhead();
    if (got > 0 && blockOffset + got > m_knownSize) m_knownSize = blockOffset + got;
}

void BlockCacheFile::chooseReadAhead() {
    int64_t offset = m_blocks[0].offset;
    int64_t next = -1;
    if (m_blockCount == 1 || m_blocks[1].offset == offset - BlockSize)
        next = offset + BlockSize;
    else if (m_blocks[1].offset == offset + BlockSize && offset >= BlockSize)
        next = offset - BlockSize;
    if (next >= 0 && !isCached(next)) requestReadAhead(next);
}

void BlockCacheFile::requestReadAhead(int64_t blockOffset) {
    // The thread starts with the first read-ahead: a file read only in its
    // first block (most files a search opens) never costs a thread. Without
    // the thread the cache still works, only without read-ahead.
    if (!m_thread.running()) m_thread.start(readAheadMain, this);
    if (!m_thread.running()) return;
    m_lock.lock();
    bool ready = !m_readAheadPending && m_readAheadOffset == blockOffset && m_readAheadCount > 0;
    if (!ready) ready = readAheadFromPageCache(blockOffset);
    if (!ready) {
        m_readAheadRequest = blockOffset;
        m_readAheadPending = true;
    }
    m_lock.unlock();
    if (!ready) m_wake.signal();
}

// Waking the thread costs more than copying a block that the system already
// holds in memory, so such a block is read here without waiting for the disk
// (RWF_NOWAIT); only a block that would have to come from the disk is left to
// the thread. Called under m_lock, so the thread is not using its buffer.
bool BlockCacheFile::readAheadFromPageCache(int64_t blockOffset) {
    if (!m_noWaitReads) return false;
    // The buffer is about to be overwritten, whatever the outcome.
    m_readAheadPending = false;
    m_readAheadOffset = -1;
    iovec vector = {m_readAheadBuffer, static_cast<size_t>(BlockSize)};
    ssize_t got = preadv2(descriptor(), &vector, 1, blockOffset, RWF_NOWAIT);
    // Any failure but "would block" or an interruption means the system
    // does not offer such reads for this file.
    if (got < 0 && errno != EAGAIN && errno != EINTR) m_noWaitReads = false;
    // A short count may be the end of the file or a partly cached block;
    // the thread settles which.
    if (got != BlockSize) return false;
    m_readAheadOffset = blockOffset;
    m_readAheadCount = got;
    return true;
}

int BlockCacheFile::byteAtSlow(int64_t offset) {
    if (offset < 0 || !isOpen()) return -1;
    int64_t blockOffset = offset - offset % BlockSize;
    int index = findBlock(blockOffset);
    if (index >= 0) {
        moveToFront(index);
        if (offset >= m_knownSize && m_growthAllowed) {
            int64_t got = fillFront();
            if (got > 0 && blockOffset + got > m_knownSize) m_knownSize = blockOffset + got;
        }
    } else if (offset < m_knownSize || m_growthAllowed) {
        loadBlock(blockOffset);
    }
    updateFront();
    if (offset >= m_knownSize) return -1;
    return m_blocks[0].data[offset - blockOffset];
}

int BlockCacheFile::waitForReadAhead(int64_t blockOffset, unsigned timeoutMs) {
    for (;;) {
        m_lock.lock();
        bool ready = !m_readAheadPending && m_readAheadOffset == blockOffset;
        m_lock.unlock();
        if (ready) return 0;
        if (int error = m_readAheadDone.wait(timeoutMs)) return error;
        m_readAheadDone.reset();
    }
}

void BlockCacheFile::dropBlocks() {
    for (int i = 0; i < m_blockCount; ++i)
        delete[] m_blocks[i].data;
    m_blockCount = 0;
    updateFront();
    m_lock.lock();
    m_readAheadPending = false;
    m_readAheadOffset = -1;
    m_lock.unlock();
}

int BlockCacheFile::readAt(int64_t offset, void* buffer, size_t n, size_t* count) {
    if (count) *count = 0;
    if (!isOpen()) return fail(EBADF);
    if (offset < 0) return fail(EINVAL);
    if (int error = flush()) return error;
    m_lock.lock();
    ssize_t got = readLocked(offset, buffer, n);
    int error = got < 0 ? errno : 0;
    m_lock.unlock();
    if (error) return fail(error);
    if (count) *count = static_cast<size_t>(got);
    if (offset + got > m_knownSize) m_knownSize = offset + got;
    if (static_cast<size_t>(got) == n || (count && got > 0)) return 0;
    return EndOfFile;
}

int BlockCacheFile::read(void* buffer, size_t n, size_t* count) {
    size_t got = 0;
    int error = readAt(m_position, buffer, n, &got);
    m_position += static_cast<int64_t>(got);
    if (count) *count = got;
    if (error == 0 && got < n && !count) return EndOfFile;
    return error;
}

int BlockCacheFile::readLine(char* buffer, size_t size) {
    if (size == 0) return EINVAL;
    size_t length = 0;
    bool any = false;
    while (length + 1 < size) {
        int byte = byteAt(m_position);
        if (byte < 0) break;
        ++m_position;
        any = true;
        if (byte == '\n' || byte == 0) break;
        buffer[length++] = static_cast<char>(byte);
    }
    while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n'))
        --length;
    buffer[length] = 0;
    return any ? 0 : EndOfFile;
}

int BlockCacheFile::write(const void* data, size_t n) {
    if (m_blockCount > 0) dropBlocks();
    // Reads move only m_position; bring the descriptor there first.
    if (StdFile::tell() != m_position) {
        if (int error = StdFile::seek(m_position)) return error;
    }
    int error = StdFile::write(data, n);
    m_position = StdFile::tell();
    if (error == 0 && m_position > m_knownSize) m_knownSize = m_position;
    return error;
}

int BlockCacheFile::seek(int64_t offset) {
    m_position = offset;
    return StdFile::seek(offset);
}

int64_t BlockCacheFile::tell() const {
    return m_position;
}

int BlockCacheFile::truncate(int64_t length) {
    dropBlocks();
    int error = StdFile::truncate(length);
    if (error == 0) m_knownSize = length;
    return error;
}
