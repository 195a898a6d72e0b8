/*
 * Checks that a save leaves either the old file or the new one whole: on a full disk, when the
 * saving process is killed half-way, and when saves are killed at moments drawn from seeds. A
 * small tmpfs, which only root can mount, provides the full disk, and the directory is checked
 * afterwards for files a save left behind.
 */
#include "tests/editor/EditorFixture.h"

#include "editor/SafeFileSave.h"
#include "foundation/TextFileReader.h"
#include "tests/support/KillAtRandom.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

using VNEditor::EditorFile;
using VNEditor::SafeFileSave;

// A small tmpfs on a directory while the object lives; mounting needs root.
class SmallTmpfs {
public:
    // errno is kept at once so why() can report the failure later; tests skip rather than fail
    // when mounting is refused.
    SmallTmpfs(const std::string& directory, const char* options) : m_directory(directory) {
        m_mounted = ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options) == 0;
        m_error = m_mounted ? 0 : errno;
    }
    ~SmallTmpfs() {
        // MNT_DETACH unmounts lazily, so a file still open on the tmpfs does not block it.
        if (m_mounted) ::umount2(m_directory.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    std::string why() const { return std::strerror(m_error); }

private:
    std::string m_directory;
    bool m_mounted;
    int m_error;
};

// Fills the file system holding `directory` until no byte more fits.
void fillUp(const std::string& directory) {
    // Writes 4096-byte blocks until one fails, then single bytes to take the space no whole block
    // fits. If the filler cannot be created, the disk is left as it is.
    int fd = ::open((directory + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
}

// Counts every name except "." and "..".
int countEntries(const std::string& directory) {
    int n = 0;
    if (DIR* d = opendir(directory.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.' || (strcmp(e->d_name, ".") && strcmp(e->d_name, ".."))) ++n;
        closedir(d);
    }
    return n;
}

class SafeSaveTest : public test::EditorFixture {
protected:
    std::string fullDisk() {
        std::string mountPoint = dir.mkdir("small");
        // The mount point is returned even when mounting failed; each test checks mounted() before
        // relying on it.
        mount = std::make_unique<SmallTmpfs>(mountPoint, "size=64k");
        return mountPoint;
    }
    int loadAndGrow(const std::string& path, int extra) {
        editor.fileName = Westring::fromUtf8(path.c_str());
        if (int error = EditorFile::load(editor, editor.fileName, EditorFile::LoadRequest()))
            return error;
        // Moves to the end of the text so the extra characters are appended.
        key(kbCtrlPgDn);
        for (int i = 0; i < extra; ++i)
            key('x');
        return 0;
    }
    std::unique_ptr<SmallTmpfs> mount;
};

// The grown text cannot fit on the full disk, so the save must fail with ENOSPC, keep the old
// bytes and the modified flag, and leave only f.txt and the filler.
TEST_F(SafeSaveTest, FullDiskKeepsTheOldFile) {
    const std::string small = fullDisk();
    if (!mount->mounted())
        GTEST_SKIP() << "cannot mount a tmpfs (" << mount->why() << "); needs root";
    const std::string old(20000, 'o');
    const std::string path = dir.write("small/f.txt", old);
    fillUp(small);
    ASSERT_EQ(loadAndGrow(path, 5000), 0);
    pushKey(kbEnter); // the error box
    const int result = EditorFile::save(editor, editor.fileName);
    EXPECT_EQ(result, ENOSPC);
    EXPECT_TRUE(editor.modified);
    EXPECT_EQ(test::readFile(path), old);
    EXPECT_EQ(countEntries(small), 2) << "the temporary file is gone";
}

TEST_F(SafeSaveTest, FullDiskInPlaceSaveReservesBeforeWriting) {
    const std::string small = fullDisk();
    if (!mount->mounted())
        GTEST_SKIP() << "cannot mount a tmpfs (" << mount->why() << "); needs root";
    const std::string old(20000, 'o');
    const std::string path = dir.write("small/f.txt", old);
    // A second name for the file makes the save go in place.
    ASSERT_EQ(link(path.c_str(), (small + "/other.txt").c_str()), 0);
    fillUp(small);
    ASSERT_EQ(loadAndGrow(path, 30000), 0);
    pushKey(kbEnter);
    EXPECT_EQ(EditorFile::save(editor, editor.fileName), ENOSPC);
    EXPECT_EQ(test::readFile(path), old);
    // Shrinking fits in the space the file already has.
    key(kbCtrlPgUp);
    // Shift+End and Del clear the line from (0, 0) and "new" replaces it; reading other.txt shows
    // the shared file was rewritten in place.
    key(kbShiftEnd);
    key(kbDel);
    type("new");
    EXPECT_EQ(EditorFile::save(editor, editor.fileName), 0);
    EXPECT_EQ(test::readFile(small + "/other.txt"), "new");
}

TEST_F(SafeSaveTest, KillDuringTheWriteKeepsTheOldFile) {
    std::string old;
    for (int i = 0; old.size() < (8u << 20); ++i)
        old += "line " + std::to_string(i) + " of the old contents of the file\n";
    const std::string path = dir.write("big.txt", old);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves with _exit, which skips the exit handlers and destructors it holds as a
    // copy of the parent.
    if (child == 0) {
        // Writes half of a new 40 MiB version, says so, and waits to be killed.
        const std::string block(1 << 20, 'n');
        SafeFileSave::save(
            Westring::fromUtf8(path.c_str()), [] { return uint64_t(40) << 20; },
            [&](TextFileReader& file) {
                for (int mib = 0; mib < 40; ++mib) {
                    if (int error = file.write(block.data(), block.size())) return error;
                    // After the 21st MiB the data is flushed and one byte on the pipe tells the
                    // parent to kill; pause then holds the child inside the save.
                    if (mib == 20) {
                        file.flush();
                        if (::write(ready[1], "x", 1) != 1) _exit(2);
                        pause();
                    }
                }
                return file.finishWriting();
            });
        _exit(0);
    }
    pollfd wait{ready[0], POLLIN, 0};
    // Waits up to 60 seconds for that byte; SIGKILL then ends the child with no chance to clean
    // up.
    ASSERT_EQ(poll(&wait, 1, 60000), 1) << "the save never got half-way";
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(test::readFile(path) == old) << "the old file was changed";
}

TEST_F(SafeSaveTest, SymlinkToMissingFileCreatesItsTarget) {
    ASSERT_EQ(symlink("target.txt", (dir / "link.txt").c_str()), 0);
    EXPECT_EQ(SafeFileSave::target(Estring((dir / "link.txt").c_str())),
              Estring((dir / "target.txt").c_str()));
}

} // namespace

namespace {

// Saves killed at moments drawn from a seed: the file is always one whole
// version, and the next save clears what a killed one left.
TEST_F(SafeSaveTest, KilledSavesLeaveAWholeFileAndNoTemporary) {
    // Both versions are multiples of 4096 bytes, so the 4096-byte writes cover each exactly; round
    // % 2 alternates which version a killed save writes.
    const std::string versions[2] = {std::string(1 << 20, 'a'), std::string(1 << 19, 'b')};
    const std::string path = dir.write("f.txt", versions[0]);
    const Westring wide = Westring::fromUtf8(path.c_str());
    auto saveVersion = [&](int v) {
        return SafeFileSave::save(
            wide, [&] { return uint64_t(versions[v].size()); },
            [&](TextFileReader& file) {
                for (size_t at = 0; at < versions[v].size(); at += 4096)
                    if (int error = file.write(versions[v].data() + at, 4096)) return error;
                return file.finishWriting();
            });
    };
    int leftBehind = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        ASSERT_TRUE(test::killAtRandom(seed, 20000, [&](int round) { saveVersion(round % 2); }));
        const std::string now = test::readFile(path);
        ASSERT_TRUE(now == versions[0] || now == versions[1]) << "seed " << seed;
        // A killed save may leave a temporary, which is only counted here, but the next whole save
        // must remove it.
        if (!test::leftovers(dir.path(), "f.txt").empty()) ++leftBehind;
        ASSERT_EQ(saveVersion(0), 0);
        ASSERT_EQ(test::leftovers(dir.path(), "f.txt"), "") << "seed " << seed;
    }
    RecordProperty("runs_that_left_a_temporary", leftBehind);
}

} // namespace
