#include "AppFixture.h"

#include "processes/CommandActions.h"
#include "shell/EnvironmentTable.h"
#include "shell/ProgramFiles.h"

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {
namespace {

std::string utf8(const Westring& text) {
    return text.toUtf8().c_str();
}

// Commands really run, on a pseudo-terminal, in the panel's directory, which
// becomes the process's working directory: the fixture puts it back. A run
// that hangs ends the test program (SIGALRM) instead of waiting for ever.
class RunCommandTest : public AppTest {
protected:
    RunCommandTest() {
        char* cwd = getcwd(nullptr, 0);
        m_cwd = cwd ? cwd : "/";
        free(cwd);
        const char* shell = std::getenv("SHELL");
        m_shell = shell ? shell : "";
        setenv("SHELL", "/bin/sh", 1);
        alarm(120);
    }
    ~RunCommandTest() override {
        alarm(0);
        if (m_shell.empty())
            unsetenv("SHELL");
        else
            setenv("SHELL", m_shell.c_str(), 1);
        if (chdir(m_cwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_cwd;
    }

    std::string historyFile() { return readFile(m_home / ".vnl/vn.hst"); }
    const Westring& newestCommand() {
        History::Store& commands = History::current().commands();
        return *commands.peek(commands.count() - 1);
    }

    std::string m_cwd;
    std::string m_shell;
};

TEST_F(RunCommandTest, TypedCommandRunsInThePanelsDirectoryAndIsRemembered) {
    start();
    type("touch made-by-command");
    keys({kbEnter});
    EXPECT_TRUE(fileExists(m_tree + "/made-by-command"));
    EXPECT_NE(historyFile().find("touch made-by-command\r\n"), std::string::npos);
    EXPECT_EQ(utf8(newestCommand()), "touch made-by-command");
    EXPECT_EQ(commandLine(), "");
    EXPECT_GE(panel(0).indexOf(L"made-by-command"), 0) << "the panels are read again";
    EXPECT_NE(m_screen.text(0, 1, 39, 20).find("made-by-comm►"), std::string::npos);
    EXPECT_EQ(row(23).substr(0, m_tree.size() + 1), m_tree + ">") << "the prompt is back";
    EXPECT_EQ(utf8(m_screen.window().title()), "Varnel: " + m_tree);
}

TEST_F(RunCommandTest, AfterARunTheLineAndItsHistoryPositionStartAfresh) {
    start();
    History::current().addCommand(L"echo older");
    type("echo newer");
    keys({kbCtrl('e')});
    ASSERT_EQ(commandLine(), "echo older");
    ASSERT_TRUE(loop().commandLine().browsing());
    keys({kbEnter});
    EXPECT_FALSE(loop().commandLine().browsing());
    EXPECT_EQ(commandLine(), "");
    keys({kbCtrl('e')});
    EXPECT_EQ(commandLine(), "echo older") << "the command run is now the newest";
    keys({kbCtrl('e')});
    EXPECT_EQ(commandLine(), "") << "after the oldest, the line typed since the run";
}

TEST_F(RunCommandTest, OutputStaysOnTheUserScreenBehindThePanels) {
    start();
    settings().Clock = true;
    type("echo shown-on-the-user-screen");
    keys({kbEnter});
    EXPECT_EQ(m_screen.text().find("shown-on-the-user-screen"), std::string::npos)
        << "the panels are back over the output";
    EXPECT_TRUE(loop().clock().shown());
    keys({kbCtrl('o')});
    EXPECT_NE(m_screen.text().find(m_tree + ">echo shown-on-the-user-screen"), std::string::npos)
        << m_screen.text();
    EXPECT_NE(m_screen.text().find("\nshown-on-the-user-screen"), std::string::npos);
    keys({kbCtrl('o')});
    EXPECT_NE(row(0).find(m_tree), std::string::npos);
}

TEST_F(RunCommandTest, EnterOnAnExecutableFileRunsIt) {
    m_root.write("tree/make-marker.sh", "#!/bin/sh\necho ran > marker-from-script\n");
    ASSERT_EQ(chmod((m_tree + "/make-marker.sh").c_str(), 0755), 0);
    start();
    cursorTo("make-marker.sh");
    keys({kbEnter});
    EXPECT_EQ(readFile(m_tree + "/marker-from-script"), "ran\n");
    EXPECT_GE(panel(0).indexOf(L"marker-from-script"), 0);
    cursorTo("a.txt");
    keys({kbEnter});
    EXPECT_EQ(path(0), m_tree) << "a plain file without an association runs nothing";
}

TEST_F(RunCommandTest, HostileFileNameIsOpenedThroughItsAssociationOnly) {
    m_root.write("tree/a;touch x", "hostile");
    start();
    settings().Associations.push_back({L"a;*", L"cp ! opened-copy"});
    cursorTo("a;touch x");
    keys({kbEnter});
    EXPECT_EQ(readFile(m_tree + "/opened-copy"), "hostile");
    EXPECT_FALSE(fileExists(m_tree + "/x"));
    EXPECT_FALSE(fileExists(m_tree + "/a"));
}

TEST_F(RunCommandTest, HistoryWindowRunsTheChosenCommand) {
    start();
    History::current().addCommand(L"touch from-history");
    History::current().addCommand(L"echo newest");
    keys({kbAltF8, kbUp, kbEnter});
    EXPECT_TRUE(fileExists(m_tree + "/from-history"));
    EXPECT_EQ(commandLine(), "");
    EXPECT_EQ(utf8(newestCommand()), "touch from-history");
}

// Alt-Enter, and Alt-Enter or Shift-Enter in the history window, run the
// command through the "Background" template.
TEST_F(RunCommandTest, AlternateEnterRunsThroughTheBackgroundTemplate) {
    start();
    settings().Background = L"! && touch ran-in-session";
    type("touch typed");
    keys({kbAltEnter});
    EXPECT_TRUE(fileExists(m_tree + "/typed"));
    EXPECT_TRUE(fileExists(m_tree + "/ran-in-session"));
    EXPECT_EQ(utf8(newestCommand()), "touch typed") << "the history keeps the typed line";

    unlink((m_tree + "/ran-in-session").c_str());
    History::current().addCommand(L"touch chosen");
    m_screen.pushKeys({kbAltF8});
    key(kbEnter, modShift);
    EXPECT_TRUE(fileExists(m_tree + "/chosen"));
    EXPECT_TRUE(fileExists(m_tree + "/ran-in-session")) << "Shift-Enter in the history window";
}

TEST_F(RunCommandTest, SecondViewerAndEditorRunOnTheFile) {
    start();
    settings().Viewer2 = L"cp ! viewed";
    settings().Editor2 = L"cp ! edited";
    cursorTo("zeta.md");
    keys({kbAltF3});
    EXPECT_EQ(readFile(m_tree + "/viewed"), "zzzzz");
    cursorTo("a.txt");
    keys({kbAltF4});
    EXPECT_EQ(readFile(m_tree + "/edited"), "0123456789");
}

// The browser starts detached. The test process takes in the orphaned
// browser (as a subreaper), waits for the file it writes and then for the
// process to end, so nothing is left running.
TEST_F(RunCommandTest, ShiftF1OpensTheManualInTheFirstBrowserFound) {
    std::string bin = m_root.mkdir("bin");
    m_root.write("bin/x-www-browser",
                 "#!/bin/sh\necho \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.url\"\n");
    ASSERT_EQ(chmod((bin + "/x-www-browser").c_str(), 0755), 0);
    // The session layer of the children's environment, as "set PATH=..."
    // on the command line would change it.
    const char* path = std::getenv("PATH");
    sessionEnvironment().set("PATH", (bin + ":" + (path ? path : "")).c_str());
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    start();
    keys({kbShiftF1});
    sessionEnvironment().remove("PATH");
    for (int tries = 0; tries < 3000 && !fileExists(bin + "/x-www-browser.url"); ++tries)
        usleep(10000);
    // The runner's SIGCHLD handler may reap it first: then there is no child.
    for (int tries = 0; tries < 3000 && waitpid(-1, nullptr, WNOHANG) >= 0; ++tries)
        usleep(10000);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    // A vn of the build tree opens the build tree's manual.
    const Westring manual = ProgramFiles::current().path(ProgramFiles::kManual);
    EXPECT_EQ(utf8(manual), std::string(VARNEL_BUILD_DIR) + "/doc/manual/index.html");
    EXPECT_EQ(readFile(bin + "/x-www-browser.url"),
              utf8(CommandActions::fileUrl(manual)) + "\n");
}

TEST_F(RunCommandTest, CommandLineRunsInTheDirectoryThePromptShows) {
    start({"-r", m_tree + "/beta"});
    keys({kbTab, kbCtrl('l')}); // the left panel shows information on the right one
    keys({kbTab});
    ASSERT_EQ(loop().activeSide(), 0);
    ASSERT_EQ(row(23).substr(0, m_tree.size() + 6), m_tree + "/beta>");
    type("touch here");
    keys({kbEnter});
    EXPECT_TRUE(fileExists(m_tree + "/beta/here"));
}

// F2 shows the menu of the panel's directory and runs the chosen entry
// there; its cd line leaves the panel in the subdirectory.
TEST_F(RunCommandTest, F2RunsAnEntryOfTheDirectorysMenu) {
    m_root.write("tree/vn.mnu", "n: Name it\n    echo !f > named.txt\n"
                                "c: Into alpha\n    cd alpha\n    touch arrived\n");
    start();
    cursorTo("b.c");
    keys({kbF2, 'N'});
    EXPECT_EQ(readFile(m_tree + "/named.txt"), m_tree + "/b.c\n");
    keys({kbF2, 'c'});
    EXPECT_TRUE(fileExists(m_tree + "/alpha/arrived"));
    EXPECT_EQ(path(0), m_tree + "/alpha");
}

TEST_F(RunCommandTest, ShiftF2ShowsTheUsersOwnMenuAndANewUserSeesTheSample) {
    m_root.write("tree/vn.mnu", "o: Other\n    touch wrong\n");
    start();
    const std::string sample = screenWhenWaiting({kbShiftF2});
    EXPECT_NE(sample.find("User  Menu"), std::string::npos) << sample;
    EXPECT_NE(sample.find("Archives"), std::string::npos) << sample;
    m_home.mkdir(".vnl");
    m_home.write(".vnl/vn.mnu", "o: Own\n    touch own\n");
    keys({kbShiftF2, 'o'});
    EXPECT_TRUE(fileExists(m_tree + "/own"));
    EXPECT_FALSE(fileExists(m_tree + "/wrong"));
}

} // namespace
} // namespace test
