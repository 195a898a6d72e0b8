/*
 * Tests how ProgramFiles resolves each kind of file. Per-user files go under the home directory's
 * .vnl. Shared files go under the data and doc directories. An ini file, when set, moves the
 * per-user files next to it under its stem. The tests also cover creating the user directory,
 * whose result is 0 or an errno value, and the default data directory when the tests run in the
 * build tree.
 */
#include "shell/ProgramFiles.h"

#include "foundation/FileNameCodec.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

std::string utf8(const Westring& text) {
    return text.toUtf8().c_str();
}
Westring wide(const std::string& text) {
    return FileNameCodec::toWide(text.c_str());
}

// Points HOME at a temporary directory for one test and puts the old value
// back afterwards, so no test ever sees the real home directory.
class ScopedHome {
public:
    // It records whether HOME existed, so that the destructor can unset it again instead of
    // leaving an empty value.
    explicit ScopedHome(const std::string& home) {
        const char* old = getenv("HOME");
        m_hadOld = old != nullptr;
        if (old) m_old = old;
        setenv("HOME", home.c_str(), 1);
    }
    ~ScopedHome() {
        if (m_hadOld)
            setenv("HOME", m_old.c_str(), 1);
        else
            unsetenv("HOME");
    }

private:
    std::string m_old;
    bool m_hadOld = false;
};

// One expected path for a kind and copy.
struct PathCase {
    ProgramFiles::Kind kind;
    ProgramFiles::Copy copy;
    const char* expected; // "H" stands for the home directory
};

} // namespace

TEST(ProgramFiles, PathsOfEveryKindFollowHomeAndProgramName) {
    test::TempDir home;
    ScopedHome scoped(home.path());
    ProgramFiles files;
    files.setProgramPath(L"/opt/bin/vn");
    files.setDataDirectory(L"/data");
    // The doc directory is given with a trailing slash and the data directory without one. Both
    // must give a single separator.
    files.setDocDirectory(L"/doc/");
    const PathCase cases[] = {
        {ProgramFiles::kHelp, ProgramFiles::Copy::kShared, "/data/vn.vnh"},
        {ProgramFiles::kManual, ProgramFiles::Copy::kShared, "/doc/manual/index.html"},
        {ProgramFiles::kUserMenu, ProgramFiles::Copy::kShared, "H/.vnl/vn.mnu"},
        {ProgramFiles::kConfig, ProgramFiles::Copy::kShared, "H/.vnl/vn.ini"},
        {ProgramFiles::kHistory, ProgramFiles::Copy::kShared, "H/.vnl/vn.hst"},
        {ProgramFiles::kLog, ProgramFiles::Copy::kShared, "H/.vnl/vn.log"},
        {ProgramFiles::kSyntax, ProgramFiles::Copy::kShared, "/data/syntax.ini"},
        {ProgramFiles::kSyntax, ProgramFiles::Copy::kUser, "H/.vnl/syntax.ini"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string expected = c.expected;
        // Swaps the leading 'H' for the temporary home path.
        if (expected[0] == 'H') expected = home.path() + expected.substr(1);
        EXPECT_EQ(utf8(files.path(c.kind, c.copy)), expected);
    }
}

// With an ini file set, config, history, menu and the user syntax file move beside it, and history
// and menu take its stem (alt.hst, alt.mnu). An empty Westring returns them to the home directory.
TEST(ProgramFiles, IniFileMovesPerUserFilesButNotSharedOnes) {
    ProgramFiles files;
    files.setHomeDirectory(L"/home/u/");
    files.setProgramPath(L"./build/app/vn.exe");
    files.setDataDirectory(L"/data/");
    // The program is named vn.exe, yet the per-user config is still vn.ini.
    EXPECT_EQ(utf8(files.path(ProgramFiles::kConfig)), "/home/u/.vnl/vn.ini");

    files.setIniFile(L"/work/conf/alt.ini");
    EXPECT_EQ(utf8(files.path(ProgramFiles::kConfig)), "/work/conf/alt.ini");
    EXPECT_EQ(utf8(files.path(ProgramFiles::kHistory)), "/work/conf/alt.hst");
    EXPECT_EQ(utf8(files.path(ProgramFiles::kUserMenu)), "/work/conf/alt.mnu");
    EXPECT_EQ(utf8(files.path(ProgramFiles::kSyntax, ProgramFiles::Copy::kUser)),
              "/work/conf/syntax.ini");
    // The help file comes with the program, whatever the ini file is called.
    EXPECT_EQ(utf8(files.path(ProgramFiles::kHelp)), "/data/vn.vnh");

    // A named file is the configuration file whatever its extension.
    files.setIniFile(L"/work/conf/alt.cfg");
    EXPECT_EQ(utf8(files.path(ProgramFiles::kConfig)), "/work/conf/alt.cfg");
    EXPECT_EQ(utf8(files.path(ProgramFiles::kHistory)), "/work/conf/alt.hst");

    files.setIniFile(Westring());
    EXPECT_EQ(utf8(files.path(ProgramFiles::kHistory)), "/home/u/.vnl/vn.hst");
}

// The directory is created with mode 0700. A second call on an existing directory also returns 0.
TEST(ProgramFiles, NewUserDirectoryIsCreatedPrivate) {
    test::TempDir home;
    ProgramFiles files;
    files.setHomeDirectory(wide(home.path()));
    const std::string dir = home.path() + "/.vnl";
    ASSERT_FALSE(test::fileExists(dir));

    EXPECT_EQ(files.ensureUserDirectory(), 0);
    struct stat st;
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Existing already is fine.
    EXPECT_EQ(files.ensureUserDirectory(), 0);
}

// Failures come back as errno values: ENOTDIR when a plain file has the name, ENOENT when the home
// directory is missing, so parent directories are not created.
TEST(ProgramFiles, UserDirectoryErrors) {
    test::TempDir home;
    home.write(".vnl", "a file in the way");
    ProgramFiles files;
    files.setHomeDirectory(wide(home.path()));
    EXPECT_EQ(files.ensureUserDirectory(), ENOTDIR);

    files.setHomeDirectory(wide(home.path() + "/missing"));
    EXPECT_EQ(files.ensureUserDirectory(), ENOENT);
}

TEST(ProgramFiles, TestsRunningInTheBuildTreeUseItsDataDirectory) {
    // The default data directory is the VARNEL_BUILD_DIR macro plus "/data/", with the trailing
    // slash.
    EXPECT_EQ(utf8(ProgramFiles::defaultDataDirectory()), std::string(VARNEL_BUILD_DIR) + "/data/");
    ProgramFiles files;
    EXPECT_EQ(utf8(files.path(ProgramFiles::kHelp)),
              std::string(VARNEL_BUILD_DIR) + "/data/vn.vnh");
}
