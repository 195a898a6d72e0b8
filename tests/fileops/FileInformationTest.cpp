/*
 * Checks that FileInformation::rowsFor returns label and value pairs for a path, and that show()
 * displays them until a key is pressed. Sizes, dates and modes are formatted with the fixture's
 * locale: comma thousands, day.month.year with a two-digit year, and UTC. The cases cover types,
 * symlink targets, dangling links and missing paths.
 */
#include "fileops/FileInformation.h"
#include "tests/fileops/FileOpsFixture.h"

#include <pwd.h>

using namespace fileopstest;

namespace {

// Returns the first row with that label, or "(none)" so that a test can expect a row to be absent.
std::string valueOf(const FileInformation::Rows& rows, const char* label) {
    for (const auto& [name, value] : rows)
        if (utf8(name) == label) return utf8(value);
    return "(none)";
}

class FileInformationTest : public FileOpsTest {};

TEST_F(FileInformationTest, RowsOfAFile) {
    const std::string path = dir.write("src/a", std::string(12345, 'x'));
    // 04751 is setuid plus rwxr-x--x, shown as four octal digits and then the symbolic form.
    chmod(path.c_str(), 04751);
    struct timespec times[2] = {{1000000000, 0}, {1709647640, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    const auto rows = FileInformation::rowsFor(wide(path));
    EXPECT_EQ(valueOf(rows, "Size"), "12,345");
    // 1000000000 seconds is 9 September 2001 01:46:40 UTC, shown day first as 09.09.01.
    EXPECT_EQ(valueOf(rows, "Access Time"), "09.09.01 01:46:40");
    EXPECT_EQ(valueOf(rows, "Modified Time"), "05.03.24 14:07:20");
    EXPECT_EQ(valueOf(rows, "Mode"), "4751 rwxr-x--x");
    EXPECT_EQ(valueOf(rows, "Type"), "Regular file");
    EXPECT_EQ(valueOf(rows, "Target"), "(none)");
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(valueOf(rows, "Owner"),
              std::string(user->pw_name) + "(" + std::to_string(getuid()) + ")");
}

TEST_F(FileInformationTest, TypesAndLinkTargets) {
    dir.mkdir("src/d");
    symlink("d", (source + "/good").c_str());
    symlink("missing", (source + "/bad").c_str());
    mkfifo((source + "/fifo").c_str(), 0644);
    EXPECT_EQ(valueOf(FileInformation::rowsFor(wide(source + "/d")), "Type"), "Directory");
    EXPECT_EQ(valueOf(FileInformation::rowsFor(wide(source + "/fifo")), "Type"),
              "Named Pipe (FIFO)");
    const auto good = FileInformation::rowsFor(wide(source + "/good"));
    EXPECT_EQ(valueOf(good, "Type"), "Symbolic Link");
    EXPECT_EQ(valueOf(good, "Target"), "d");
    // A dangling link's target is followed by the error from resolving it.
    EXPECT_EQ(valueOf(FileInformation::rowsFor(wide(source + "/bad")), "Target"),
              "missing - No such file or directory");
    // A missing path yields an Error row instead of the usual rows.
    EXPECT_EQ(valueOf(FileInformation::rowsFor(wide(source + "/nothing")), "Error"),
              "No such file or directory");
}

TEST_F(FileInformationTest, WindowShowsTheRowsUntilAKey) {
    dir.write("src/a", "abc");
    read(left, source);
    cursorOn(left, "a");
    pushKey(kbEsc);
    FileInformation::show(left);
    // Only one screen is kept because the window waits for a single key.
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_NE(screens[0].find(" File Information "), std::string::npos);
    EXPECT_NE(screens[0].find("Size          : 3"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("Type          : Regular file"), std::string::npos);
}

} // namespace
