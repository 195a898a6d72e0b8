#include "tests/editor/EditorFixture.h"

#include "editor/SafeFileSave.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>

namespace {

using VNEditor::EditorFile;
using VNEditor::SafeFileSave;

// A small tmpfs on a directory while the object lives; mounting needs root.
class SmallTmpfs {
public:
    SmallTmpfs(const std::string& directory, const char* options) : m_directory(directory) {
        m_mounted = ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options) == 0;
        m_error = m_mounted ? 0 : errno;
    }
    ~SmallTmpfs() {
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
    int fd = ::open((directory + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, "f", 1) > 0) {
    }
    ::close(fd);
}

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
        mount = std::make_unique<SmallTmpfs>(mountPoint, "size=64k");
        return mountPoint;
    }
    int loadAndGrow(const std::string& path, int extra) {
        editor.fileName = Westring::fromUtf8(path.c_str());
        if (int error = EditorFile::load(editor, editor.fileName, EditorFile::LoadRequest())) return error;
        key(kbCtrlPgDn);
        for (int i = 0; i < extra; ++i)
            key('x');
        return 0;
    }
    std::unique_ptr<SmallTmpfs> mount;
};

TEST_F(SafeSaveTest, FullDiskKeepsTheOldFile) {
    const std::string small = fullDisk();
    if (!mount->mounted()) GTEST_SKIP() << "cannot mount a tmpfs (" << mount->why() << "); needs root";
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
    if (!mount->mounted()) GTEST_SKIP() << "cannot mount a tmpfs (" << mount->why() << "); needs root";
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
    key(kbShiftEnd);
    key(kbDel);
    type("new");
    EXPECT_EQ(EditorFile::save(editor, editor.fileName), 0);
    EXPECT_EQ(test::readFile(small + "/other.txt"), "new");
}

TEST_F(SafeSaveTest, KillDuringTheWriteKeepsTheOldFile) {
    // A large file, so the kill comes while the temporary file is written.
    std::string old;
    old.reserve(40u << 20);
    for (int i = 0; old.size() < (40u << 20); ++i)
        old += "line " + std::to_string(i) + " of the old contents of the file\n";
    const std::string path = dir.write("big.txt", old);
    ASSERT_EQ(loadAndGrow(path, 1), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        EditorFile::save(editor, editor.fileName);
        _exit(0);
    }
    // Wait for the temporary file to appear and grow a little, then kill.
    bool seen = false;
    for (int i = 0; i < 20000 && !seen; ++i) {
        if (DIR* d = opendir(dir.path().c_str())) {
            while (dirent* e = readdir(d)) {
                struct stat st;
                if (e->d_name[0] == '.' && strlen(e->d_name) > 2 &&
                    stat((dir / e->d_name).c_str(), &st) == 0 && st.st_size > 0)
                    seen = true;
            }
            closedir(d);
        }
        if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(seen) << "the save never started writing";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save finished before the kill";
    EXPECT_TRUE(test::readFile(path) == old);
}

TEST_F(SafeSaveTest, SymlinkToMissingFileCreatesItsTarget) {
    ASSERT_EQ(symlink("target.txt", (dir / "link.txt").c_str()), 0);
    EXPECT_EQ(SafeFileSave::target(Estring((dir / "link.txt").c_str())), Estring((dir / "target.txt").c_str()));
}

} // namespace
