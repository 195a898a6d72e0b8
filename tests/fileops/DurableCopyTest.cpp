/*
 * Checks that copies keep the holes of sparse files and that an overwrite is built beside the old
 * file, replacing it only once complete. A 1 MiB tmpfs on the destination makes running out of
 * room testable. Moves are checked through a FileSync hook, which must see the copy and its
 * directory synced while the source still exists, and whose failure keeps the source.
 * FullVolumeTest skips itself where mounting is not permitted.
 */
#include "fileops/CopyCommand.h"
#include "fileops/FileSync.h"
#include "tests/fileops/FileOpsFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace fileopstest;

namespace {

// A file of `size` bytes whose only data is `data` at each offset.
void writeSparse(const std::string& path, off_t size, const std::vector<off_t>& offsets,
                 const std::string& data) {
    // Data is written at each offset and then the file is truncated to size, so everything else,
    // including a tail past the last data, is a hole.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    for (off_t offset : offsets)
        ASSERT_EQ(pwrite(fd, data.data(), data.size(), offset), static_cast<ssize_t>(data.size()));
    ASSERT_EQ(ftruncate(fd, size), 0);
    ::close(fd);
}

// st_blocks counts 512-byte units. Returns 0 when lstat fails.
uint64_t bytesOnDisk(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_blocks) * 512 : 0;
}

class SparseCopyTest : public FileOpsTest {};

// Holes stay holes: the copy takes the room of its data, not of its size.
TEST_F(SparseCopyTest, CopyKeepsTheHolesOfASparseFile) {
    const std::string data(4096, 'd');
    // A 64 MiB file with two 4 KiB blocks, at 0 and at 40 MiB. If even the source takes 1 MiB or
    // more, the file system fills holes and the test is skipped.
    writeSparse(source + "/sparse", 64 << 20, {0, 40 << 20}, data);
    if (bytesOnDisk(source + "/sparse") >= (1u << 20))
        GTEST_SKIP() << "the file system here does not keep holes";
    writeSparse(source + "/tail", 3 << 20, {1 << 20}, data); // ends in a hole
    readBoth();
    tag(left, {"sparse", "tail"});
    pushKey(kbEnter);
    CopyCommand::run(left, right, 0);
    EXPECT_LT(bytesOnDisk(target + "/sparse"), 1u << 20);
    EXPECT_EQ(test::readFile(target + "/sparse"), test::readFile(source + "/sparse"));
    EXPECT_EQ(test::readFile(target + "/tail"), test::readFile(source + "/tail"));
    EXPECT_LT(bytesOnDisk(target + "/tail"), 1u << 20);
}

// A second file system: a small tmpfs on the destination.
class FullVolumeTest : public FileOpsTest {
protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        // The tmpfs is mounted over the destination directory, so only the target side has 1 MiB.
        mount = std::make_unique<TmpfsMount>(target, "size=1m");
        if (!mount->mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here (" << mount->why()
                         << "); run as root to test full file systems";
    }
    void TearDown() override {
        // The hook is cleared first so that no later test calls SyncLog.
        FileSync::setHook(nullptr);
        mount.reset();
        FileOpsTest::TearDown();
    }
    std::unique_ptr<TmpfsMount> mount;
};

// The new copy is made beside the old file and replaces it only once
// complete: a full volume leaves the old destination whole.
TEST_F(FullVolumeTest, OverwriteThatRunsOutOfRoomKeepsTheOldDestination) {
    // The old 300 KiB stays in place while the new 900 KiB is written beside it: 1200 KiB exceeds
    // the 1024 KiB volume.
    const std::string old(300 * 1024, 'o');
    dir.write("dst/f", old);
    dir.write("src/f", std::string(900 * 1024, 'n'));
    readBoth();
    cursorOn(left, "f");
    pushKeys({kbEnter, 'y', 's'}); // the dialog, overwrite, then Skip the error
    CopyCommand::run(left, right, 0);
    EXPECT_TRUE(seen("No room for"));
    EXPECT_EQ(test::readFile(target + "/f"), old);
    // The failed partial copy leaves no stray file beside f.
    EXPECT_EQ(test::namesIn(target), std::vector<std::string>{"f"});
}

TEST_F(FullVolumeTest, OverwriteWithRoomReplacesTheFileInPlace) {
    // 600 KiB old plus 300 KiB new is 900 KiB, which fits in the volume while both exist.
    dir.write("dst/f", std::string(600 * 1024, 'o'));
    dir.write("src/f", std::string(300 * 1024, 'n'));
    readBoth();
    cursorOn(left, "f");
    pushKeys({kbEnter, 'y'});
    CopyCommand::run(left, right, 0);
    EXPECT_EQ(test::readFile(target + "/f"), std::string(300 * 1024, 'n'));
    EXPECT_EQ(test::namesIn(target), std::vector<std::string>{"f"});
}

TEST_F(FullVolumeTest, SparseFileLargerThanTheVolumeFitsByItsData) {
    // The apparent size is 8 MiB but only 16 KiB is data, so the copy fits in 1 MiB only if holes
    // stay holes.
    writeSparse(source + "/sparse", 8 << 20, {0, 5 << 20}, std::string(8192, 's'));
    readBoth();
    cursorOn(left, "sparse");
    pushKey(kbEnter);
    CopyCommand::run(left, right, 0);
    EXPECT_FALSE(seen("No room for"));
    EXPECT_EQ(test::readFile(target + "/sparse"), test::readFile(source + "/sparse"));
}

// What the sync hook saw: each path synced, and whether the move's source
// still existed then.
struct SyncLog {
    // The state lives in function-local statics because the hook is a plain function pointer with
    // no context argument.
    static std::vector<std::string>& paths() {
        static std::vector<std::string> log;
        return log;
    }
    static std::string& source() {
        static std::string path;
        return path;
    }
    static int& failWith() {
        static int error = 0;
        return error;
    }
    // Records the synced path, marked when the move's source still exists, and returns failWith()
    // as the sync result.
    static int record(const char* path) {
        paths().push_back(std::string(path) + (exists(source()) ? " (source kept)" : ""));
        return failWith();
    }
};

TEST_F(FullVolumeTest, MoveSyncsTheCopyAndItsDirectoryBeforeDeletingTheSource) {
    dir.write("src/f", std::string(100 * 1024, 'm'));
    readBoth();
    cursorOn(left, "f");
    SyncLog::paths().clear();
    SyncLog::source() = source + "/f";
    SyncLog::failWith() = 0;
    FileSync::setHook(&SyncLog::record);
    pushKey(kbEnter);
    CopyCommand::run(left, right, CopyCommand::kMove);
    EXPECT_FALSE(exists(source + "/f"));
    // The file is synced first, then its directory, and both happen before the source is deleted.
    EXPECT_EQ(SyncLog::paths(),
              (std::vector<std::string>{target + "/f (source kept)", target + " (source kept)"}));
}

TEST_F(FullVolumeTest, MoveWhoseCopyCannotBeSyncedKeepsTheSource) {
    dir.write("src/f", std::string(100 * 1024, 'm'));
    readBoth();
    cursorOn(left, "f");
    SyncLog::paths().clear();
    SyncLog::source() = source + "/f";
    // Making every sync fail with EIO makes the move keep its source and remove the unsynced copy.
    // The 's' skips the error box.
    SyncLog::failWith() = EIO;
    FileSync::setHook(&SyncLog::record);
    pushKeys({kbEnter, 's'});
    CopyCommand::run(left, right, CopyCommand::kMove);
    EXPECT_EQ(test::readFile(source + "/f"), std::string(100 * 1024, 'm'));
    EXPECT_FALSE(exists(target + "/f"));
}

} // namespace
