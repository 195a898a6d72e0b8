// The hostile names through the two places the program itself writes shell
// text: a name inserted into the command line, and the exit directory file a
// wrapper sources. The shell must get the name whole and run nothing of it.
#include "app/ExitDirectoryFile.h"
#include "app/ShellWord.h"
#include "foundation/FileNameCodec.h"
#include "tests/support/HostileNames.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the line with sh in `directory`, its output to "out" there.
void runShell(const std::string& directory, const std::string& line) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(directory.c_str()) != 0) _exit(127);
        const int out = open("out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

TEST(HostileNames, InsertedIntoTheCommandLineTheyReachTheProgramWhole) {
    test::TempDir dir;
    for (const std::string& name : test::hostileNames()) {
        SCOPED_TRACE(name);
        const Estring word = FileNameCodec::toBytes(ShellWord::quote(FileNameCodec::toWide(name.c_str())));
        runShell(dir.path(), std::string("printf %s ") + word.c_str());
        EXPECT_EQ(test::readFile(dir / "out"), (name[0] == '-' ? "./" : "") + name) << word.c_str();
        EXPECT_FALSE(test::fileExists(dir / "MARK")) << word.c_str();
    }
}

TEST(HostileNames, TheExitDirectoryFileTakesTheShellIntoTheDirectory) {
    test::TempDir dir;
    const std::string file = dir / "exit.sh";
    for (const std::string& name : test::hostileNames()) {
        SCOPED_TRACE(name);
        const std::string target = dir.mkdir(name);
        ASSERT_EQ(ExitDirectoryFile::write(FileNameCodec::toWide(file.c_str()),
                                           FileNameCodec::toWide(target.c_str())),
                  0);
        runShell(dir.path(), ". ./exit.sh && pwd > \"" + dir.path() + "/out\"");
        EXPECT_EQ(test::readFile(dir / "out"), target + "\n");
        EXPECT_FALSE(test::fileExists(dir / "MARK"));
    }
}

} // namespace
