// One fixture tree of hostile names run through every place that builds a
// command from a name: the archiver lines (add, extract, delete), a user
// menu macro, the graphical file manager (Ctrl-W), a desktop launcher and
// the exit directory file. A stub xdg-open on PATH records the arguments it
// gets; a payload of a name would create MARK.
#include "app/ExitDirectoryFile.h"
#include "archives/ArchiveHooks.h"
#include "archives/ArchiveType.h"
#include "archives/ArchiverCommand.h"
#include "foundation/FileNameCodec.h"
#include "panels/Entry.h"
#include "panels/TPanel.h"
#include "processes/CommandMacros.h"
#include "processes/DesktopEntry.h"
#include "processes/GuiFileWindow.h"
#include "processes/ProgramLocator.h"
#include "processes/ShellQuote.h"
#include "shell/EnvironmentTable.h"
#include "shell/Settings.h"
#include "tests/support/HostileNames.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Control characters, backslashes and bytes that are not UTF-8 are the
// extractor's to map (it drops or replaces them, and reads "\" as a
// pattern escape); the other names come out as they went in.
bool plain(const std::string& name) {
    for (unsigned char c : name)
        if (c < 0x20 || c >= 0x80 || c == '\\') return false;
    return name[0] != '-';
}

bool utf8(const std::string& name) {
    for (unsigned char c : name)
        if (c >= 0x80) return false; // the fixture's only high bytes are not UTF-8
    return true;
}

Westring wide(const std::string& bytes) {
    return FileNameCodec::toWide(bytes.c_str());
}

std::string bytes(const Westring& text) {
    return FileNameCodec::toBytes(text).c_str();
}

Westring findProgram(const Westring& name) {
    return ProgramLocator::find(name);
}

class HostileFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = archiveHooks();
        archiveHooks().quote = ShellQuote::quote;
        archiveHooks().findProgram = findProgram;
        m_path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
        const std::string bin = dir.mkdir("bin");
        // Written whole under another name first: a launcher does not wait.
        dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$ARGV_LOG.$$\"\n"
                                  "mv \"$ARGV_LOG.$$\" \"$ARGV_LOG\"\n");
        chmod((bin + "/xdg-open").c_str(), 0755);
        setenv("PATH", (bin + ":" + m_path).c_str(), 1);
        sessionEnvironment().set("PATH", (bin + ":" + m_path).c_str());
        setenv("ARGV_LOG", (dir / "argv").c_str(), 1);
        work = dir.mkdir("work");
        for (const std::string& name : test::hostileNames())
            dir.write("work/" + name, "x");
        dir.write("work/keep", "k");
    }
    void TearDown() override {
        archiveHooks() = m_saved;
        setenv("PATH", m_path.c_str(), 1);
        sessionEnvironment().remove("PATH");
        unsetenv("ARGV_LOG");
    }
    // Runs the line with sh in `directory`, its output to "out" there;
    // its exit status.
    int run(const std::string& directory, const std::string& line) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(directory.c_str()) != 0) _exit(127);
            const int out = open("out", O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(out, 1);
            dup2(null, 2);
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ::unlink((directory + "/out").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Waits (boundedly) for a program started in the background to record
    // its arguments.
    bool stubRan() {
        for (int i = 0; i < 1000 && !test::fileExists(dir / "argv"); ++i)
            usleep(10000);
        return test::fileExists(dir / "argv");
    }
    // The arguments the stub xdg-open was started with since the last call.
    std::vector<std::string> stubArguments() {
        const std::string log = test::readFile(dir / "argv");
        ::unlink((dir / "argv").c_str());
        std::vector<std::string> arguments;
        for (size_t at = 0, end; (end = log.find('\0', at)) != std::string::npos; at = end + 1)
            arguments.push_back(log.substr(at, end - at));
        return arguments;
    }
    bool marked() {
        for (const std::string& where : {work, dir.path(), dir / "out"})
            if (test::fileExists(where + "/MARK")) return true;
        return false;
    }
    std::string archiverLine(const Estring& templateText, const std::string& archive,
                             const std::string& name) {
        return bytes(ArchiverCommand::build(
            ArchiverCommand::resolveProgram(Westring::fromUtf8(templateText)), wide(archive),
            ArchiverCommand::word(wide(name))));
    }

    test::TempDir dir;
    std::string work;
    ArchiveHooks m_saved;
    std::string m_path;
};

// The zip lines add each file, extract it alone and delete it again. A
// name with a leading "-" is named "./-name", which zip stores as "-name"
// and the extractor does not find by that name: it is added and deleted.
// An extracted name is the extractor's mapping of the stored one.
TEST_F(HostileFixtureTest, ArchiverLinesAddExtractAndDeleteTheFileNamed) {
    if (ProgramLocator::find(L"zip").empty() || ProgramLocator::find(L"unzip").empty())
        GTEST_SKIP() << "zip and unzip are needed";
    const TArchiverDefinition zip = TArchiverDefinition::defaults(kArchiveZip);
    const std::string archive = dir / "a.zip";
    const std::string out = dir.mkdir("out");
    for (const std::string& name : test::hostileNames()) {
        SCOPED_TRACE(name);
        run(work, archiverLine(zip.Compress, archive, name));
        run(work, archiverLine(zip.Compress, archive, "keep"));
        run(out, archiverLine(zip.Extract, archive, name));
        if (plain(name)) {
            EXPECT_EQ(test::namesIn(out), std::vector<std::string>{name});
        } else {
            EXPECT_LE(test::namesIn(out).size(), 1u);
        }
        for (const std::string& left : test::namesIn(out))
            ::unlink((out + "/" + left).c_str());
        run(work, archiverLine(zip.Delete, archive, name));
        run(out, "unzip -o " + bytes(ShellQuote::quote(wide(archive))));
        EXPECT_EQ(test::namesIn(out), std::vector<std::string>{"keep"}) << "deleted";
        ::unlink((out + "/keep").c_str());
        EXPECT_FALSE(marked());
    }
}

TEST_F(HostileFixtureTest, UserMenuMacrosHandTheNameOverWhole) {
    TPanel panel(0), other(1);
    panel.other = &other;
    other.other = &panel;
    panel.path = other.path = wide(work);
    for (const std::string& name : test::hostileNames()) {
        SCOPED_TRACE(name);
        panel.freeEntries();
        panel.append(entry::create(wide(name).c_str()));
        panel.cursorRow = 0;
        for (const char* text : {"xdg-open !", "sh -c 'xdg-open !.!'", "xdg-open \"$(echo !f)\""}) {
            CommandMacros::Context context;
            context.active = &panel;
            context.other = &other;
            Westring line;
            ASSERT_EQ(CommandMacros::expand(Westring::fromUtf8(text), context,
                                            CommandMacros::kNormal, line),
                      0);
            run(work, bytes(line));
            const std::vector<std::string> got = stubArguments();
            ASSERT_EQ(got.size(), 1u) << text << ": " << bytes(line);
            EXPECT_NE(got[0].find(name), std::string::npos) << text << ": " << got[0];
        }
        EXPECT_FALSE(marked());
    }
}

TEST_F(HostileFixtureTest, TheGraphicalFileManagerGetsTheDirectoryAsOneArgument) {
    for (const std::string& name : test::hostileNames()) {
        SCOPED_TRACE(name);
        const std::string directory = dir.mkdir("work/" + name + ".d");
        const Westring line = GuiFileWindow::command(wide(directory));
        ASSERT_FALSE(line.empty());
        run(work, bytes(line) + " wait");
        EXPECT_EQ(stubArguments(), std::vector<std::string>{directory}) << bytes(line);
        EXPECT_FALSE(marked());
    }
}

// A real launcher (gio) reads the desktop entry and starts the stub. An
// entry is UTF-8 text: for a name that is not, the launcher refuses it.
TEST_F(HostileFixtureTest, DesktopLaunchersOpenTheFileNamed) {
    if (ProgramLocator::find(L"gio").empty()) GTEST_SKIP() << "gio is needed to launch";
    for (const std::string& name : test::hostileNames()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(
            DesktopEntry::write(wide(dir / "Desktop"), L"Launcher", wide(work + "/" + name), false),
            0);
        const std::string launcher = dir / "Desktop/Launcher.desktop";
        const int status = run(work, "gio launch " + bytes(ShellQuote::quote(wide(launcher))));
        if (utf8(name)) {
            ASSERT_EQ(status, 0);
            ASSERT_TRUE(stubRan());
            EXPECT_EQ(stubArguments(), std::vector<std::string>{work + "/" + name});
        } else {
            EXPECT_NE(status, 0) << "a launcher that is not UTF-8 text is refused";
            EXPECT_EQ(stubArguments(), std::vector<std::string>{});
        }
        EXPECT_FALSE(marked());
    }
}

TEST_F(HostileFixtureTest, TheExitDirectoryFileTakesTheShellThere) {
    for (const std::string& name : test::hostileNames()) {
        SCOPED_TRACE(name);
        const std::string target = dir.mkdir("work/" + name + ".x");
        ASSERT_EQ(ExitDirectoryFile::write(wide(dir / "exit.sh"), wide(target)), 0);
        run(work, ". " + dir / "exit.sh" + " && xdg-open \"$PWD\"");
        EXPECT_EQ(stubArguments(), std::vector<std::string>{target});
        EXPECT_FALSE(marked());
    }
}

} // namespace
