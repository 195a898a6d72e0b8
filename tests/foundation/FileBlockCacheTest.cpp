/*
 * Tests BlockCacheFile, which reads a file in blocks of BlockSize bytes, keeps the four most
 * recently used blocks in memory and runs a read-ahead thread that fetches the next block in the
 * direction reads are moving. byteAt is the main entry point: it returns the byte at an offset, or
 * -1 outside the known size, and readAt, read, readLine, write and truncate work through the same
 * cache. waitForReadAhead lets a test wait until the thread has a given block ready, and
 * readAheadHits counts reads served by the thread. Each fixture test works on a file of eight full
 * blocks plus a 100-byte tail.
 */
#include "foundation/BlockCacheFile.h"
#include "foundation/FileNameCodec.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr int64_t B = BlockCacheFile::BlockSize;
// Far longer than any read-ahead takes; reaching it means the thread failed.
constexpr unsigned kGenerous = 10000;

// Byte i of the test file; differs between blocks so a wrong block shows.
unsigned char byteOf(int64_t i) {
    // Adding 13 per block index gives equal offsets in different blocks different bytes, so a read
    // from the wrong block fails the comparison.
    return static_cast<unsigned char>(i * 7 + i / B * 13);
}

struct CacheFile : ::testing::Test {
    test::TempDir dir;
    BlockCacheFile file;
    // Eight whole blocks and a 100-byte short block at the end, so reads of a partial final block
    // are covered.
    int64_t size = 8 * B + 100;

    void SetUp() override {
        std::string data(static_cast<size_t>(size), 0);
        for (int64_t i = 0; i < size; ++i)
            data[static_cast<size_t>(i)] = static_cast<char>(byteOf(i));
        // dir.write creates the file and returns its path, which is widened for open; open returns
        // 0 on success.
        ASSERT_EQ(file.open(FileNameCodec::toWide(dir.write("data", data).c_str())), 0);
    }
};

using FileBlockCache = CacheFile;

} // namespace

TEST_F(FileBlockCache, ByteAtReturnsTheFileContents) {
    // The offsets cover both sides of the first block boundary and the last byte, and revisit
    // earlier blocks after later ones.
    for (int64_t offset : {int64_t{0}, B - 1, B, 5 * B + 77, size - 1, int64_t{3}, 2 * B + 1}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(file.byteAt(offset), byteOf(offset));
    }
    // Offsets at or past the end and negative offsets all give -1, and knownSize is the size found
    // at open.
    EXPECT_EQ(file.byteAt(size), -1);
    EXPECT_EQ(file.byteAt(size + B), -1);
    EXPECT_EQ(file.byteAt(-1), -1);
    EXPECT_EQ(file.knownSize(), size);
}

TEST_F(FileBlockCache, KeepsFourMostRecentlyUsedBlocks) {
    // Reading blocks 0 to 4 in turn evicts block 0, the least recently used of the five.
    for (int i = 0; i < 5; ++i)
        file.byteAt(i * B);
    EXPECT_FALSE(file.isCached(0));
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(file.isCached(i * B)) << i;
    // Touching block 1 makes it the newest, so reading block 7 evicts block 2, which is now the
    // oldest.
    file.byteAt(B + 5); // block 1 becomes the most recent
    file.byteAt(7 * B);
    EXPECT_TRUE(file.isCached(B));
    EXPECT_FALSE(file.isCached(2 * B));
}

TEST_F(FileBlockCache, ReadsAheadForward) {
    file.byteAt(0);
    // After the first read of block 0 the thread fetches block 1; once waitForReadAhead reports it
    // ready, byteAt(B) takes it from the thread and readAheadHits counts it.
    ASSERT_EQ(file.waitForReadAhead(B, kGenerous), 0);
    EXPECT_EQ(file.byteAt(B), byteOf(B));
    EXPECT_EQ(file.readAheadHits(), 1);
    ASSERT_EQ(file.waitForReadAhead(2 * B, kGenerous), 0);
    EXPECT_EQ(file.byteAt(2 * B + 9), byteOf(2 * B + 9));
    EXPECT_EQ(file.readAheadHits(), 2);
}

TEST_F(FileBlockCache, ReadsAheadBackward) {
    // Reading block 6 and then block 5 sets the direction backward, so the thread fetches block 4.
    file.byteAt(6 * B + 1);
    file.byteAt(5 * B + 1);
    ASSERT_EQ(file.waitForReadAhead(4 * B, kGenerous), 0);
    // A finished read-ahead block does not count as cached until a read takes it.
    EXPECT_FALSE(file.isCached(4 * B));
    int64_t hits = file.readAheadHits();
    // 4 * B + B - 1 is the last byte of block 4.
    EXPECT_EQ(file.byteAt(4 * B + B - 1), byteOf(5 * B - 1));
    EXPECT_EQ(file.readAheadHits(), hits + 1);
    ASSERT_EQ(file.waitForReadAhead(3 * B, kGenerous), 0);
    // Backward all the way to the start, every block coming from the thread.
    file.byteAt(3 * B);
    ASSERT_EQ(file.waitForReadAhead(2 * B, kGenerous), 0);
    file.byteAt(2 * B);
    ASSERT_EQ(file.waitForReadAhead(B, kGenerous), 0);
    file.byteAt(B);
    ASSERT_EQ(file.waitForReadAhead(0, kGenerous), 0);
    EXPECT_EQ(file.byteAt(0), byteOf(0));
    // Blocks 4, 3, 2, 1 and 0 each came from the thread, which gives five hits.
    EXPECT_EQ(file.readAheadHits(), hits + 5);
}

// A block that is already in memory is copied by the reader itself; the
// last, short block of the file is always left to the thread.
TEST_F(FileBlockCache, ThreadReadsTheShortLastBlock) {
    // Blocks 6 and 7 are read in forward order, so the thread's next target is block 8, which is
    // only 100 bytes long.
    file.byteAt(6 * B);
    file.byteAt(7 * B);
    ASSERT_EQ(file.waitForReadAhead(8 * B, kGenerous), 0);
    EXPECT_FALSE(file.isCached(8 * B));
    int64_t hits = file.readAheadHits();
    EXPECT_EQ(file.byteAt(size - 1), byteOf(size - 1));
    EXPECT_EQ(file.readAheadHits(), hits + 1);
    EXPECT_EQ(file.byteAt(size), -1);
}

TEST_F(FileBlockCache, CloseStopsTheReadAheadThread) {
    EXPECT_FALSE(file.readAheadRunning()); // until a block is read
    file.byteAt(0); // leaves a read-ahead request behind
    EXPECT_TRUE(file.readAheadRunning());
    EXPECT_EQ(file.close(), 0);
    // After close the thread has stopped, the cache is empty and byteAt returns -1, and a second
    // close still returns 0.
    EXPECT_FALSE(file.readAheadRunning());
    EXPECT_FALSE(file.isCached(0));
    EXPECT_EQ(file.byteAt(0), -1);
    EXPECT_EQ(file.close(), 0);
    // Reopening the same path makes the file readable again, and the first block read starts the
    // thread again.
    ASSERT_EQ(file.open(FileNameCodec::toWide((dir / "data").c_str())), 0);
    EXPECT_EQ(file.byteAt(B + 2), byteOf(B + 2));
    EXPECT_TRUE(file.readAheadRunning());
}

TEST_F(FileBlockCache, SequentialAndDirectReads) {
    unsigned char buffer[300];
    size_t count = 0;
    // The 300 bytes from B - 100 cross into block 1, so buffer[150] holds the byte at B + 50.
    ASSERT_EQ(file.readAt(B - 100, buffer, 300, &count), 0);
    EXPECT_EQ(count, 300u);
    EXPECT_EQ(buffer[150], byteOf(B + 50));
    // With a count pointer, a read that runs past the end returns 0 and reports the 10 bytes that
    // were there; only a read starting at the end returns EndOfFile.
    ASSERT_EQ(file.readAt(size - 10, buffer, 300, &count), 0);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(file.readAt(size, buffer, 1, &count), StdFile::EndOfFile);

    // read uses the position set by setPosition and advances it by the bytes read: size - 50 plus
    // 20 gives size - 30. Asking for 40 of the remaining 30 bytes with no count pointer returns
    // EndOfFile.
    file.setPosition(size - 50);
    ASSERT_EQ(file.read(buffer, 20), 0);
    EXPECT_EQ(buffer[0], byteOf(size - 50));
    EXPECT_EQ(file.position(), size - 30);
    EXPECT_EQ(file.read(buffer, 40), StdFile::EndOfFile);
}

TEST(FileBlockCacheGrowth, KnownSizeLimitsUnlessGrowthIsAllowed) {
    test::TempDir dir;
    std::string path = dir.write("log", "12345");
    BlockCacheFile file;
    ASSERT_EQ(file.open(FileNameCodec::toWide(path.c_str())), 0);
    EXPECT_EQ(file.byteAt(4), '5');
    EXPECT_EQ(file.byteAt(5), -1);
    // The appended "67" is not seen, because the known size stays at the size found at open.
    std::ofstream(path, std::ios::app) << "67";
    EXPECT_EQ(file.byteAt(5), -1);
    file.setGrowthAllowed(true);
    // With growth allowed, a read past the known size checks the file again and picks up the two
    // new bytes, and knownSize becomes 7.
    EXPECT_EQ(file.byteAt(5), '6');
    EXPECT_EQ(file.knownSize(), 7);
    EXPECT_EQ(file.byteAt(7), -1);
}

TEST(FileBlockCacheErrors, UnreadableBlockReadsAsFF) {
    // A directory opens but cannot be read, and fstat gives it a size.
    test::TempDir dir;
    BlockCacheFile file;
    ASSERT_EQ(file.open(FileNameCodec::toWide(dir.path().c_str())), 0);
    // Where a directory reports size 0 there is no block to read, so the check cannot run.
    if (file.knownSize() == 0) GTEST_SKIP() << "directory has no size here";
    // A block whose read fails is filled with 0xFF bytes rather than reported as -1.
    EXPECT_EQ(file.byteAt(0), 0xFF);
}

TEST(FileBlockCacheWriting, WrittenDataIsReadBack) {
    test::TempDir dir;
    std::string path = dir.write("f", "abcdef");
    BlockCacheFile file;
    ASSERT_EQ(file.open(FileNameCodec::toWide(path.c_str()),
                        StdFile::OpenWrite | StdFile::OpenRead | StdFile::OpenAppend),
              0);
    EXPECT_EQ(file.byteAt(1), 'b');
    ASSERT_EQ(file.seek(1), 0);
    // Writing 7 bytes at offset 1 of the 6-byte file overwrites five bytes and adds two, giving 8.
    ASSERT_EQ(file.write("XYZWVUT", 7), 0);
    // The cached block shows the written bytes without reopening the file.
    EXPECT_EQ(file.byteAt(1), 'X');
    EXPECT_EQ(file.byteAt(7), 'T');
    EXPECT_EQ(file.knownSize(), 8);
    char line[16];
    file.setPosition(0);
    ASSERT_EQ(file.readLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "aXYZWVUT");
    // After truncating to 3 bytes the cache no longer returns offset 3, and after close the file
    // on disk holds "aXY".
    ASSERT_EQ(file.truncate(3), 0);
    EXPECT_EQ(file.byteAt(3), -1);
    file.close();
    EXPECT_EQ(test::readFile(path), "aXY");
}
