#pragma once

#include "foundation/Event.h"
#include "foundation/Mutex.h"
#include "foundation/StdFile.h"
#include "foundation/Thread.h"

#include <cstdint>

// A file read through a small cache of 16 KiB blocks, for random access to
// files of any size (viewer, archive listings, file find). Up to four blocks
// are kept, most recently used first; a background thread reads the next
// block in the reading direction (forward or backward) so that scrolling
// through a large file rarely waits for the disk. When the next block is
// already in the system's page cache the owner copies it into the read-ahead
// buffer itself, which is cheaper than waking the thread; the thread reads
// only what would have to come from the disk. Memory stays bounded to the
// four blocks, the read-ahead buffer and the StdFile buffer.
//
// Threads: the owner calls every public function from one thread. The
// read-ahead thread touches only its own buffer and the read-ahead fields;
// every read of the descriptor by either thread, and the hand-over of the
// read-ahead buffer, happens under m_lock. Reads use pread, so they never
// move the descriptor position that StdFile's buffered writing relies on.
class BlockCacheFile : public StdFile {
public:
    static constexpr int MaxBlocks = 4;
    static constexpr int64_t BlockSize = 16384;

    BlockCacheFile();
    ~BlockCacheFile() override;

    // Opens as StdFile and takes the file size. The read-ahead thread starts
    // with the first read-ahead and then runs until close().
    int open(const Westring& path, unsigned flags = 0) override;
    // Stops and joins the read-ahead thread, frees the blocks, closes.
    int close() override;

    // The byte at offset, or -1 at or beyond the end of the file. A block
    // that cannot be read reads as 0xFF bytes.
    int byteAt(int64_t offset) {
        if (offset >= m_frontStart && offset < m_frontEnd)
            return m_frontData[offset - m_frontStart];
        return byteAtSlow(offset);
    }
    // The cached bytes from offset to the end of its block (or of the known
    // file), making that block the most recent; null at or beyond the end.
    // Valid until the next call that reads through the cache.
    const unsigned char* span(int64_t offset, int64_t& length) {
        if (byteAt(offset) < 0) {
            length = 0;
            return nullptr;
        }
        length = m_frontEnd - offset;
        return m_frontData + (offset - m_frontStart);
    }

    // Reads directly (not through the blocks) at an offset; a short count is
    // fine, nothing at all is EndOfFile.
    int readAt(int64_t offset, void* buffer, size_t n, size_t* count = nullptr);
    // Sequential reading from position() through readAt() and the blocks.
    int read(void* buffer, size_t n, size_t* count = nullptr) override;
    int readLine(char* buffer, size_t size) override;
    // Written data goes through StdFile; the cached blocks are dropped first
    // so later reads see it.
    int write(const void* data, size_t n) override;
    int seek(int64_t offset) override;
    int64_t tell() const override;
    int truncate(int64_t length) override;

    int64_t position() const { return m_position; }
    void setPosition(int64_t position) { m_position = position; }
    // Size taken at open, raised when a block read finds more data.
    int64_t knownSize() const { return m_knownSize; }
    // Lets byteAt() look beyond the known size, for following a growing file.
    void setGrowthAllowed(bool allowed) { m_growthAllowed = allowed; }
    bool growthAllowed() const { return m_growthAllowed; }

    // Inspection, for the viewer's status and for tests.
    // True when the block starting at blockOffset is in the cache.
    bool isCached(int64_t blockOffset) const;
    // Waits until the read-ahead thread holds the block at blockOffset;
    // 0, or ETIMEDOUT.
    int waitForReadAhead(int64_t blockOffset, unsigned timeoutMs);
    // How many blocks were taken from the read-ahead thread instead of read.
    int64_t readAheadHits() const { return m_readAheadHits; }
    bool readAheadRunning() const { return m_thread.running(); }

protected:
    // Forgets every cached block and any finished read-ahead.
    void dropBlocks();

private:
    struct Block {
        unsigned char* data;
        int64_t offset;
    };

    int byteAtSlow(int64_t offset);
    int findBlock(int64_t blockOffset) const;
    void moveToFront(int index);
    // Puts a block for blockOffset at the front, reusing the least recently
    // used one when all are taken, and fills it.
    void loadBlock(int64_t blockOffset);
    // Fills the front block; returns the byte count read (the block size on
    // an error, whose block reads as 0xFF bytes), or -1 after an error.
    int64_t fillFront();
    void chooseReadAhead();
    void requestReadAhead(int64_t blockOffset);
    bool readAheadFromPageCache(int64_t blockOffset);
    void updateFront();
    ssize_t readLocked(int64_t offset, void* buffer, size_t n);

    static void readAheadMain(void* self);
    void readAheadLoop();
    void stopReadAhead();

    // The front block as byteAt()'s fast path sees it: offsets in
    // [m_frontStart, m_frontEnd) are cached and below the known size.
    const unsigned char* m_frontData = nullptr;
    int64_t m_frontStart = 0;
    int64_t m_frontEnd = 0;

    Block m_blocks[MaxBlocks];
    int m_blockCount = 0;
    int64_t m_knownSize = 0;
    bool m_growthAllowed = false;
    int64_t m_position = 0;
    int64_t m_readAheadHits = 0;

    // Shared with the read-ahead thread, under m_lock.
    Mutex m_lock;
    Event m_wake;
    Event m_readAheadDone;
    Thread m_thread;
    bool m_stopping = false;
    bool m_readAheadPending = false;
    int64_t m_readAheadRequest = -1;
    int64_t m_readAheadOffset = -1;
    int64_t m_readAheadCount = 0;
    // Cleared once the system refuses non-blocking reads on this file.
    bool m_noWaitReads = true;
    unsigned char* m_readAheadBuffer;
};
