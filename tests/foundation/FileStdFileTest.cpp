/*
 * Tests StdFile, a buffered file over a POSIX descriptor that opens wide names, reads and writes
 * through one buffer, and reports failures as errno values or StdFile::EndOfFile. An error stays
 * in error() and later calls return it until clearError, or until a seek clears an end-of-file
 * state, so a call's result depends on the calls before it. Open flags select write, read, append,
 * text mode, execute permission and descriptor inheritance. Each test works in a fresh TempDir and
 * checks the bytes on disk with test::readFile.
 */
#include "foundation/FileNameCodec.h"
#include "foundation/StdFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace {

// Converts a narrow path to the wide form StdFile::open takes.
Westring wide(const std::string& path) {
    return FileNameCodec::toWide(path.c_str());
}

// The letters a to w repeat every 23 bytes, so data at the wrong offset shows up as the wrong
// letters.
std::string pattern(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + i % 23);
    return s;
}

} // namespace

TEST(FileStdFile, WritesAndReadsBackAcrossBufferBoundaries) {
    test::TempDir dir;
    std::string data = pattern(10000);
    StdFile file;
    ASSERT_EQ(file.open(wide(dir / "f"), StdFile::OpenWrite | StdFile::OpenCreate), 0);
    ASSERT_EQ(file.write(data.data(), 100), 0);
    ASSERT_EQ(file.write(data.data() + 100, data.size() - 100), 0);
    ASSERT_EQ(file.close(), 0);
    EXPECT_EQ(test::readFile(dir / "f"), data);

    ASSERT_EQ(file.open(wide(dir / "f")), 0);
    std::string back(data.size(), 0);
    ASSERT_EQ(file.read(&back[0], 10), 0);
    ASSERT_EQ(file.read(&back[10], 5000), 0);
    size_t count = 0;
    // Only 4990 bytes remain after offset 5010; with a count pointer the short read returns 0 and
    // count says how many bytes arrived.
    ASSERT_EQ(file.read(&back[5010], 8000, &count), 0);
    EXPECT_EQ(count, data.size() - 5010);
    EXPECT_EQ(back, data);
    // At the end, a read returns EndOfFile with count set to 0.
    EXPECT_EQ(file.read(&back[0], 1, &count), StdFile::EndOfFile);
    EXPECT_EQ(count, 0u);
    // The end is kept until a seek moves elsewhere.
    EXPECT_EQ(file.read(&back[0], 1, &count), StdFile::EndOfFile);
    // The seek clears the end state, and the next read returns the byte at offset 3.
    ASSERT_EQ(file.seek(3), 0);
    char c;
    ASSERT_EQ(file.read(&c, 1), 0);
    EXPECT_EQ(c, data[3]);
}

TEST(FileStdFile, ShortReadWithoutCountIsAnError) {
    test::TempDir dir;
    StdFile file;
    ASSERT_EQ(file.open(wide(dir.write("f", "abc"))), 0);
    char buffer[8];
    // Asking for 8 bytes from a 3-byte file without a count pointer returns EndOfFile, and error()
    // keeps that value.
    EXPECT_EQ(file.read(buffer, 8), StdFile::EndOfFile);
    EXPECT_EQ(file.error(), StdFile::EndOfFile);
}

TEST(FileStdFile, WritingAfterReadingToTheEndAppends) {
    test::TempDir dir;
    std::string path = dir.write("f", "line\n");
    StdFile file;
    ASSERT_EQ(file.open(wide(path), StdFile::OpenWrite | StdFile::OpenRead | StdFile::OpenAppend),
              0);
    // Append mode opens at the end of the file, so the seek to 0 is needed to read the existing
    // line.
    ASSERT_EQ(file.seek(0), 0);
    char line[16];
    ASSERT_EQ(file.readLine(line, sizeof line), 0);
    // The second readLine reaches the end; writeLine after it writes "more" at the end and adds
    // "\n".
    EXPECT_EQ(file.readLine(line, sizeof line), StdFile::EndOfFile);
    EXPECT_EQ(file.writeLine("more"), 0);
    ASSERT_EQ(file.close(), 0);
    EXPECT_EQ(test::readFile(path), "line\nmore\n");
}

TEST(FileStdFile, OpenErrorsLeaveTheFileClosed) {
    test::TempDir dir;
    StdFile file;
    // open returns the errno value, here ENOENT, and the file stays closed.
    EXPECT_EQ(file.open(wide(dir / "missing")), ENOENT);
    EXPECT_FALSE(file.isOpen());
    char c;
    EXPECT_EQ(file.read(&c, 1), ENOENT); // the error sticks
    file.clearError();
    // With the error cleared, read finds no open descriptor and returns EBADF; close on a file
    // that never opened returns 0.
    EXPECT_EQ(file.read(&c, 1), EBADF);
    EXPECT_EQ(file.close(), 0);
}

TEST(FileStdFile, ReadLineStripsLineEnds) {
    test::TempDir dir;
    // The text mixes CRLF, LF, a lone CR, an empty line, an embedded NUL byte, a CR CR LF ending
    // and a last line with no line end.
    std::string text = "one\r\ntwo\n\nmid\rcr\n";
    text += '\0';
    text += "after-nul\r\r\nlast";
    struct Case {
        size_t size;
        std::vector<std::string> lines;
    } cases[] = {
        {64, {"one", "two", "", "mid\rcr", "", "after-nul", "last"}},
        // Longer lines are cut into pieces of size - 1 bytes, so "one\r" fills
        // the buffer and its LF reads as an empty line.
        {5, {"one", "", "two", "", "mid", "cr", "", "afte", "r-nu", "l", "last"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        StdFile file;
        ASSERT_EQ(file.open(wide(dir.write("f", text))), 0);
        char line[64];
        std::vector<std::string> lines;
        // push_back builds each std::string from the C string, so it ends at the first NUL in the
        // buffer.
        while (file.readLine(line, c.size) == 0)
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        // readLine returns 0 for each line, then EndOfFile after the last one, and error() keeps
        // that value.
        EXPECT_EQ(file.error(), StdFile::EndOfFile);
    }
}

TEST(FileStdFile, TextModeWritesCrLf) {
    test::TempDir dir;
    StdFile file;
    ASSERT_EQ(
        file.open(wide(dir / "t"), StdFile::OpenWrite | StdFile::OpenCreate | StdFile::OpenText),
        0);
    // In text mode each "\n" is written as "\r\n"; writeText adds no line end of its own, so "y"
    // and "z" run together.
    ASSERT_EQ(file.writeText("x\ny"), 0);
    ASSERT_EQ(file.writeLine("z"), 0);
    ASSERT_EQ(file.close(), 0);
    EXPECT_EQ(test::readFile(dir / "t"), "x\r\nyz\r\n");

    ASSERT_EQ(file.open(wide(dir / "b"), StdFile::OpenWrite | StdFile::OpenCreate), 0);
    // Without OpenText, writeLine writes the text as given, followed by a single "\n".
    ASSERT_EQ(file.writeLine("x\ny"), 0);
    file.close();
    EXPECT_EQ(test::readFile(dir / "b"), "x\ny\n");
}

TEST(FileStdFile, AppendKeepsContentsAndTruncateCuts) {
    test::TempDir dir;
    std::string path = dir.write("f", "hello");
    StdFile file;
    ASSERT_EQ(file.open(wide(path), StdFile::OpenWrite | StdFile::OpenAppend), 0);
    // Append mode opens at the end, so tell gives 5 for "hello".
    EXPECT_EQ(file.tell(), 5);
    ASSERT_EQ(file.writeText(" world"), 0);
    ASSERT_EQ(file.close(), 0);
    EXPECT_EQ(test::readFile(path), "hello world");

    ASSERT_EQ(file.open(wide(path), StdFile::OpenWrite | StdFile::OpenRead | StdFile::OpenAppend),
              0);
    // truncate cuts the 11-byte "hello world" down to 4 bytes.
    ASSERT_EQ(file.truncate(4), 0);
    file.close();
    EXPECT_EQ(test::readFile(path), "hell");

    // Without the append bit, write access truncates.
    ASSERT_EQ(file.open(wide(path), StdFile::OpenWrite), 0);
    file.close();
    EXPECT_EQ(test::readFile(path), "");
}

TEST(FileStdFile, TruncateDropsBufferedBytesPastTheNewEnd) {
    test::TempDir dir;
    std::string path = dir.write("f", "abcdefgh");
    StdFile file;
    ASSERT_EQ(file.open(wide(path), StdFile::OpenWrite | StdFile::OpenRead | StdFile::OpenAppend),
              0);
    ASSERT_EQ(file.seek(0), 0);
    char buffer[16];
    ASSERT_EQ(file.read(buffer, 2), 0); // the whole file is in the buffer now
    ASSERT_EQ(file.truncate(4), 0);
    size_t count = 0;
    // The read after truncate returns only "cd", the bytes from offset 2 up to the new end, rather
    // than the longer text still in the buffer, and leaves the position at 4.
    ASSERT_EQ(file.read(buffer, sizeof buffer, &count), 0);
    EXPECT_EQ(std::string(buffer, count), "cd");
    EXPECT_EQ(file.tell(), 4);
}

TEST(FileStdFile, SeekInsideBufferAndSwitchToWriting) {
    test::TempDir dir;
    std::string path = dir.write("f", pattern(9000));
    StdFile file;
    ASSERT_EQ(file.open(wide(path), StdFile::OpenWrite | StdFile::OpenRead | StdFile::OpenAppend),
              0);
    ASSERT_EQ(file.seek(0), 0);
    char buffer[10];
    ASSERT_EQ(file.read(buffer, 10), 0);
    EXPECT_EQ(file.tell(), 10);
    // seekBy moves relative to the reader's position, 10 - 8 = 2, which is still inside the bytes
    // already read.
    ASSERT_EQ(file.seekBy(-8), 0);
    EXPECT_EQ(file.tell(), 2);
    // The pattern byte at offset 2 is 'c', and reading it moves the position to 3.
    ASSERT_EQ(file.read(buffer, 1), 0);
    EXPECT_EQ(buffer[0], 'c');
    // Writing goes where the reader stands, not where the descriptor is.
    ASSERT_EQ(file.write("XY", 2), 0);
    ASSERT_EQ(file.seek(8000), 0);
    ASSERT_EQ(file.read(buffer, 1), 0);
    EXPECT_EQ(buffer[0], pattern(9000)[8000]);
    ASSERT_EQ(file.rewind(), 0);
    ASSERT_EQ(file.read(buffer, 5), 0);
    // After a seek far away and a rewind, "abcXY" shows that XY went to offsets 3 and 4.
    EXPECT_EQ(std::string(buffer, 5), "abcXY");
    file.close();
    // The size stays 9000, so the write replaced bytes in place and did not append, even though
    // the file was opened with OpenAppend.
    EXPECT_EQ(test::readFile(path).size(), 9000u);
}

TEST(FileStdFile, CreationPermissionsAndCloseOnExec) {
    test::TempDir dir;
    // With a umask of 0 the file modes below are exactly what StdFile requests; the old mask is
    // put back before they are checked.
    mode_t old = umask(0);
    StdFile plain, executable, inherited;
    ASSERT_EQ(plain.open(wide(dir / "p"), StdFile::OpenWrite | StdFile::OpenCreate), 0);
    ASSERT_EQ(executable.open(wide(dir / "x"),
                              StdFile::OpenWrite | StdFile::OpenCreate | StdFile::OpenExecutable),
              0);
    ASSERT_EQ(inherited.open(wide(dir / "p"), StdFile::OpenInherit), 0);
    umask(old);
    struct stat info;
    ASSERT_EQ(stat((dir / "p").c_str(), &info), 0);
    // Files are created with mode 0664, or 0775 with OpenExecutable.
    EXPECT_EQ(info.st_mode & 0777, 0664u);
    ASSERT_EQ(stat((dir / "x").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0775u);
    // Descriptors are close-on-exec unless the file was opened with OpenInherit.
    EXPECT_TRUE(fcntl(plain.descriptor(), F_GETFD) & FD_CLOEXEC);
    EXPECT_FALSE(fcntl(inherited.descriptor(), F_GETFD) & FD_CLOEXEC);
}

TEST(FileStdFile, ModificationTimeSurvivesPendingOutput) {
    test::TempDir dir;
    StdFile file;
    ASSERT_EQ(file.open(wide(dir / "f"), StdFile::OpenWrite | StdFile::OpenCreate), 0);
    // "pending" is still in the write buffer when the time is set.
    ASSERT_EQ(file.writeText("pending"), 0);
    FileTime wanted = FileTime::fromUnix(1000000000, 123456700);
    ASSERT_EQ(file.setModificationTime(wanted), 0);
    ASSERT_EQ(file.close(), 0);
    ASSERT_EQ(file.open(wide(dir / "f")), 0);
    FileTime got;
    ASSERT_EQ(file.modificationTime(got), 0);
    // The time read back equals the one set, so writing out the buffered bytes at close did not
    // replace it; 123456700 ns is a whole number of 100 ns ticks, so the round trip loses nothing.
    EXPECT_EQ(got, wanted);
    EXPECT_EQ(test::readFile(dir / "f"), "pending");
}

TEST(FileStdFile, NamesThatAreNotUtf8AreOpened) {
    test::TempDir dir;
    // The name contains a byte that is not valid UTF-8; open finding the file shows the wide form
    // maps back to the same bytes.
    std::string path = dir.write("caf\xE9", "latin");
    StdFile file;
    ASSERT_EQ(file.open(FileNameCodec::toWide(path.c_str())), 0);
    char buffer[5];
    ASSERT_EQ(file.read(buffer, 5), 0);
    EXPECT_EQ(std::string(buffer, 5), "latin");
}
