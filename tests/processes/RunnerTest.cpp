/*
 * Exercises CommandRunner and CommandExecutor end to end. Commands run through the shell on the
 * headless screen's terminal, and their exit codes, signals and output are checked. Detached runs,
 * from a trailing "&" or an X11 program, must return at once and leave neither children nor
 * descriptors behind. Built-in handling is covered too: set and PathAppend reach later children,
 * cd moves the left panel, and $view or $edit lines open a file with the internal tools instead of
 * running anything. Helper threads type keys once a terminal is attached, to check that input
 * reaches the command and never blocks the window.
 */
#include "console/CUserScreen.h"
#include "console/KeyCodes.h"
#include "processes/CommandExecutor.h"
#include "processes/CommandRunner.h"
#include "processes/GuiProgramTest.h"
#include "processes/InternalFileTools.h"
#include "processes/ProgramLocator.h"
#include "tests/processes/ProcessTestFixture.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

using test::fileExists;
using test::readFile;

class RunnerTest : public test::ProcessTest {
protected:
    // Runs a line for the left panel with "$ " as the prompt, passing the flags through.
    int execute(const wchar_t* line, int flags = 0) {
        return CommandExecutor::execute(line, left, L"$ ", flags);
    }
    // Waits (bounded) for a file a detached child writes.
    bool waitForFile(const std::string& path) {
        // 1000 tries of 10 ms give a detached child about ten seconds.
        for (int i = 0; i < 1000; ++i) {
            if (fileExists(path)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The headless screen's text, where the echoed prompt and the command's output appear.
    std::string shown() { return screen.text(); }
};

// Both files are expected in the output, along with the prompt and the command echoed before it.
TEST_F(RunnerTest, ListingLandsOnTheUserScreen) {
    dir.write("first-file.txt", "x");
    dir.write("second-file.txt", "y");
    EXPECT_EQ(execute(L"ls -l"), 0);
    const std::string text = shown();
    EXPECT_NE(text.find("first-file.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("second-file.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("$ ls -l"), std::string::npos) << text;
    // Once the run is over, no terminal is left attached to the console.
    EXPECT_EQ(CUserScreen::terminal(screen.console()), nullptr);
    // Both panels are marked for rereading, since the command may have changed files in either.
    EXPECT_TRUE(left.reread);
    EXPECT_TRUE(right.reread);
}

TEST_F(RunnerTest, ExitCodesAndSignals) {
    EXPECT_EQ(CommandRunner::run(L"exit 3"), 3);
    EXPECT_EQ(CommandRunner::run(L"true"), 0);
    // A command killed by a signal gives -1, not a shell-style code.
    EXPECT_EQ(CommandRunner::run(L"kill -9 $$"), -1);
    // The leading # is stripped before the rest runs, so "#false" gives false's exit code 1.
    EXPECT_EQ(CommandRunner::run(L"#false"), 1);
    // A missing program need only give a nonzero code; the exact value is the shell's.
    EXPECT_NE(CommandRunner::run(L"no-such-program-of-ours"), 0);
}

TEST_F(RunnerTest, OutputShowsInTheTerminalWithColours) {
    // The terminal interprets the colour sequences, so the screen text shows "red plain" without
    // them.
    EXPECT_EQ(CommandRunner::run(L"printf '\\033[31mred\\033[0m plain\\n'"), 0);
    const std::string text = shown();
    EXPECT_NE(text.find("red plain"), std::string::npos) << text;
}

TEST_F(RunnerTest, TrailingAmpersandReturnsAtOnce) {
    // The child waits for a file that appears only after run() returned:
    // a run that waited would never end.
    const std::string go = dir / "go", done = dir / "done";
    // The child polls for go every 20 ms, so it can only finish after the test writes go below.
    const Westring line = Westring::fromUtf8(
        ("sh -c 'while [ ! -e " + go + " ]; do sleep 0.02; done; touch " + done + "' &").c_str());
    EXPECT_EQ(CommandRunner::run(line), 0);
    EXPECT_FALSE(fileExists(done));
    // The command is not our child: nothing is left for us to reap.
    int status = 0;
    // With -1 and WNOHANG, waitpid fails with ECHILD only when the program has no children at all.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    dir.write("go", "");
    // Writing go releases the detached command, which must then create done.
    EXPECT_TRUE(waitForFile(done));
}

// The descriptors open in the program, as /proc lists them.
std::set<std::string> openDescriptors() {
    // If /proc cannot be opened, the set is empty.
    std::set<std::string> names;
    DIR* fds = opendir("/proc/self/fd");
    while (dirent* e = fds ? readdir(fds) : nullptr)
        names.insert(e->d_name);
    if (fds) closedir(fds);
    return names;
}

TEST_F(RunnerTest, RunsLeakNoDescriptorsEitherWay) {
    // A descriptor of the program's own without close-on-exec: no command
    // may inherit it.
    const int own = open("/dev/null", O_RDONLY);
    // The descriptor must be above 0 to 2, or the check would test stdin, stdout or stderr.
    ASSERT_GE(own, 3);
    const std::set<std::string> before = openDescriptors();
    // $$ is the shell's own pid, so the test looks in the running command's descriptor table.
    const std::string check =
        "[ -e /proc/$$/fd/" + std::to_string(own) + " ] && echo leaked || echo closed";
    EXPECT_EQ(CommandRunner::run(
                  Westring::fromUtf8((check + " > '" + dir / "terminal.txt" + "'").c_str())),
              0);
    EXPECT_EQ(readFile(dir / "terminal.txt"), "closed\n");
    EXPECT_EQ(CommandRunner::run(
                  Westring::fromUtf8((check + " > '" + dir / "detached.txt" + "' &").c_str())),
              0);
    EXPECT_TRUE(waitForFile(dir / "detached.txt"));
    // isGuiProgram is called here so that its own descriptors are part of the before/after
    // comparison.
    GuiProgramTest::isGuiProgram(L"/bin/sh");
    // Compared while own is still open, so the sets match only if no run left a descriptor behind.
    EXPECT_EQ(openDescriptors(), before);
    close(own);
    // The file can exist before echo has filled it, so the test waits for content.
    for (int i = 0; i < 1000 && readFile(dir / "detached.txt").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(readFile(dir / "detached.txt"), "closed\n");
}

TEST_F(RunnerTest, ExitCodeArrivesWhenChildSignalIsIgnored) {
    // Started by a parent that ignores SIGCHLD, the program inherits that;
    // the kernel would then reap the child before its status is read.
    struct sigaction ignore {
    }, previous{};
    // SIGCHLD is ignored only around this run; the previous action is restored afterwards.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &ignore, &previous);
    // The sleep keeps the child alive past the start of the wait, and the run must still report 3.
    EXPECT_EQ(CommandRunner::run(L"sleep 0.1; exit 3"), 3);
    sigaction(SIGCHLD, &previous, nullptr);
}

// Skipped when xclip is not found. Its being the first word is what makes the runner detach this
// line.
TEST_F(RunnerTest, X11ProgramStartsDetachedUnlessForcedIntoTheTerminal) {
    if (ProgramLocator::find(L"xclip").empty()) GTEST_SKIP() << "no X11 program installed";
    const std::string done = dir / "done";
    // "-version" needs no display. A run that waited would give the 5.
    const Westring line =
        Westring::fromUtf8(("xclip -version 2>/dev/null; touch '" + done + "'; exit 5").c_str());
    // Detached, run returns 0 at once instead of the 5 the line exits with.
    EXPECT_EQ(CommandRunner::run(line), 0);
    EXPECT_TRUE(waitForFile(done));
    // The # forces the terminal, so run waits and returns 5.
    EXPECT_EQ(CommandRunner::run(L"#" + line), 5);
}

// set changes the environment of later commands; an empty value removes the variable.
TEST_F(RunnerTest, SetReachesLaterChildren) {
    EXPECT_EQ(execute(L"set VARNEL_TEST_NAME=some value"), 0);
    EXPECT_EQ(execute(L"echo \"$VARNEL_TEST_NAME\" > out.txt"), 0);
    EXPECT_EQ(readFile(dir / "out.txt"), "some value\n");
    EXPECT_EQ(execute(L"set VARNEL_TEST_NAME="), 0); // removes it
    // The brackets show the removed variable expanding to nothing.
    EXPECT_EQ(execute(L"echo \"[$VARNEL_TEST_NAME]\" > out.txt"), 0);
    EXPECT_EQ(readFile(dir / "out.txt"), "[]\n");
}

TEST_F(RunnerTest, PathAppendFindsAProgramOnlyThere) {
    dir.mkdir("extra");
    dir.write("extra/varnel-test-only-here", "#!/bin/sh\necho \"$PATH\" > \"$1\"\n");
    chmod((dir / "extra/varnel-test-only-here").c_str(), 0755);
    // The script writes the PATH it saw; its end must be the extra directory, so PathAppend adds
    // it last.
    settings().PathAppend = Westring::fromUtf8((dir / "extra").c_str());
    EXPECT_EQ(execute(L"varnel-test-only-here path.txt"), 0);
    const std::string path = readFile(dir / "path.txt");
    // Compares the last characters of the file with the directory followed by a newline.
    EXPECT_EQ(path.substr(path.size() - (dir / "extra\n").size()), dir / "extra\n") << path;
}

TEST_F(RunnerTest, CdMovesThePanel) {
    dir.mkdir("sub/deeper");
    EXPECT_EQ(execute(L"cd sub/deeper"), 0);
    EXPECT_EQ(wide(left.path), dir / "sub/deeper");
    EXPECT_TRUE(left.reread);
    // "cd.." without a space is taken as cd to the parent.
    EXPECT_EQ(execute(L"cd.."), 0);
    EXPECT_EQ(wide(left.path), dir / "sub");
    // Quotes around the target are removed.
    EXPECT_EQ(execute(L"cd \"deeper\""), 0);
    EXPECT_EQ(wide(left.path), dir / "sub/deeper");
    screen.pushKey(kbEnter); // answers "Invalid directory"
    // A missing directory gives -1 after the message box and leaves the panel where it was.
    EXPECT_EQ(execute(L"cd missing"), -1);
    EXPECT_EQ(wide(left.path), dir / "sub/deeper");
    // A following command runs in the panel's new directory.
    EXPECT_EQ(execute(L"pwd > here.txt"), 0);
    EXPECT_EQ(readFile(dir / "sub/deeper/here.txt"), dir / "sub/deeper\n");
}

// HOME is changed in the process environment, and cd is expected to follow it.
TEST_F(RunnerTest, CdAloneAndCdTildeGoHome) {
    const std::string home = dir.mkdir("home");
    const char* oldHome = processEnvironment().find("HOME");
    const std::string saved = oldHome ? oldHome : "";
    processEnvironment().set("HOME", home.c_str());
    // Bare cd, "cd ~" and "cd  ~/" with two spaces all go home; each line starts again from dir.
    for (const wchar_t* line : {L"cd", L"cd ~", L"cd  ~/"}) {
        SCOPED_TRACE(Westring(line).toUtf8().c_str());
        left.path = Westring::fromUtf8(dir.path().c_str());
        EXPECT_EQ(execute(line), 0);
        EXPECT_EQ(wide(left.path), home);
    }
    // A HOME that was unset comes back as an empty value, not removed.
    processEnvironment().set("HOME", saved.c_str());
}

TEST_F(RunnerTest, KeysTypedWhileACommandRunsReachIt) {
    std::atomic<bool> stop{false};
    std::thread typist([&] {
        // The keys are typed once the terminal is attached, as a user would
        // type while the command runs.
        while (!stop && !CUserScreen::terminal(screen.console()))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // If the command ended before a terminal appeared, nothing is typed.
        if (stop) return;
        screen.pushText("helo");
        screen.pushKey(kbBackspace); // erases in a line read as a whole, too
        screen.pushText("lo");
        screen.pushKey(kbEnter);
    });
    // read waits for a whole line, so execute returns only after the typed Enter.
    const int result = execute(L"read line; echo \"got $line\" > typed.txt");
    stop = true;
    typist.join();
    EXPECT_EQ(result, 0);
    // "helo", Backspace, then "lo" gives "hello".
    EXPECT_EQ(readFile(dir / "typed.txt"), "got hello\n");
    // The command consumed every typed key; none is left queued on the console.
    EXPECT_FALSE(screen.console().keyAvailable());
}

TEST_F(RunnerTest, TypingAheadOfACommandThatReadsNothingNeverBlocksTheWindow) {
    // Keys are handed over on the window thread: a command that reads no
    // input must not stop it, however much is typed (here, a long paste).
    const std::string go = dir / "go";
    std::atomic<bool> stop{false};
    std::thread typist([&] {
        while (!stop && !CUserScreen::terminal(screen.console()))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // 300 pushes of 1000 characters: 300000 keys that the command never reads.
        const std::string text(1000, 'x');
        for (int k = 0; k < 300 && !stop; ++k)
            screen.pushText(text.c_str());
        // go is written only after every push has returned, so the command exits 0 only if pushing
        // never waited for it.
        dir.write("go", "");
    });
    // stty turns off canonical mode and echo. The loop checks for go every 50 ms for up to 200
    // rounds, about ten seconds, and exits 7 if go never appears.
    const Westring line = Westring::fromUtf8(("stty -icanon -echo; for i in $(seq 200); do [ -e " +
                                              go + " ] && exit 0; sleep 0.05; done; exit 7")
                                                 .c_str());
    const int result = CommandRunner::run(line);
    stop = true;
    typist.join();
    EXPECT_EQ(result, 0) << "typing blocked until the command ended";
}

// With SHELL removed, both a waiting run and a detached run must still work. SHELL is restored
// only if it was non-empty.
TEST_F(RunnerTest, UnsetShellFallsBackToBinSh) {
    const char* saved = processEnvironment().find("SHELL");
    const std::string shell = saved ? saved : "";
    processEnvironment().remove("SHELL");
    EXPECT_EQ(CommandRunner::run(L"exit 4"), 4);
    const Westring line = Westring::fromUtf8(("echo run > '" + dir / "by-sh.txt" + "' &").c_str());
    EXPECT_EQ(CommandRunner::run(line), 0);
    EXPECT_TRUE(waitForFile(dir / "by-sh.txt"));
    if (!shell.empty()) processEnvironment().set("SHELL", shell.c_str());
}

// A variable set only in the config layer reaches the child, along with TERM set to xterm.
TEST_F(RunnerTest, ChildSeesTermAndTheLayers) {
    configEnvironment().set("VARNEL_TEST_LAYER", "config");
    EXPECT_EQ(execute(L"echo \"$TERM $VARNEL_TEST_LAYER\" > env.txt"), 0);
    configEnvironment().remove("VARNEL_TEST_LAYER");
    EXPECT_EQ(readFile(dir / "env.txt"), "xterm config\n");
}

// A "viewed" script must never run, whether the viewer exists yet or not.
class InternalToolTest : public RunnerTest {
protected:
    // Each test gets an executable script that would create ran.txt if it ever ran.
    InternalToolTest() {
        dir.write("script.sh", "touch ran.txt\n");
        chmod((dir / "script.sh").c_str(), 0755);
    }
    // Resets both tool hooks so that later tests find them unset.
    ~InternalToolTest() override { InternalFileTools::view = InternalFileTools::edit = nullptr; }

    // Records each path a tool was asked to open and reports success.
    static int remember(const Westring& path) {
        s_opened.push_back(path.toUtf8().c_str());
        return 0;
    }

    static std::vector<std::string> s_opened;
    // The lines cover lower and upper case names, the # and & marks, and ';' or '|' right after
    // the name; the last two expect those characters to be taken as part of the file name.
    const wchar_t* const m_lines[6] = {L"$view ./script.sh",    L"$EDIT ./script.sh",
                                       L"#$view ./script.sh",   L"$view \"./script.sh\" &",
                                       L"$view;sh ./script.sh", L"$edit|sh ./script.sh"};
};
std::vector<std::string> InternalToolTest::s_opened;

TEST_F(InternalToolTest, WithoutTheToolsALineShowsAMessageAndRunsNothing) {
    // Each message box waits for a key that never comes; the first one is
    // read off the screen.
    std::string seen;
    HeadlessWindow& window = screen.window();
    // Each wait for a key gives up after 50 ms, and the handler copies the screen instead of
    // failing the test.
    window.setStarvationLimit(50);
    window.setFailureHandler([&](const std::string&) { seen = screen.text(); });
    for (const wchar_t* line : m_lines) {
        SCOPED_TRACE(Westring(line).toUtf8().c_str());
        const int waits = window.starvationCount();
        execute(line);
        // The count rises only when something waited for a key, that is, a message box was shown.
        EXPECT_GT(window.starvationCount(), waits) << "no message box";
        EXPECT_FALSE(fileExists(dir / "ran.txt"));
    }
    EXPECT_NE(seen.find("The internal viewer is not available"), std::string::npos) << seen;
}

TEST_F(InternalToolTest, WithTheToolsALineOpensTheFileAndRunsNothing) {
    // Both hooks point at remember, so each line records the path it opened and returns 0.
    InternalFileTools::view = InternalFileTools::edit = remember;
    s_opened.clear();
    for (const wchar_t* line : m_lines)
        EXPECT_EQ(execute(line), 0);
    EXPECT_FALSE(fileExists(dir / "ran.txt"));
    const std::vector<std::string> expected = {"./script.sh", "./script.sh",     "./script.sh",
                                               "./script.sh", ";sh ./script.sh", "|sh ./script.sh"};
    EXPECT_EQ(s_opened, expected);
}

TEST_F(InternalToolTest, LongerVariableNamesStillGoToTheShell) {
    // Unset, "$viewer" expands to nothing and the shell runs the rest.
    EXPECT_EQ(execute(L"$viewer echo ok > out.txt"), 0);
    EXPECT_EQ(readFile(dir / "out.txt"), "ok\n");
}

// Outer spaces are trimmed, and the program word ends at a space or '|'. Quotes and backslash
// escapes are removed from the program word, a leading # sets forceTerminal, and a trailing & sets
// background; both marks are stripped from the result.
TEST(RunnerParse, ProgramWordAndMarks) {
    struct Case {
        const wchar_t* line;
        const char* program;
        const char* arguments;
        bool terminal;
        bool background;
    } cases[] = {
        {L"ls -l", "ls", "-l", false, false},
        {L"  ls|wc  ", "ls", "|wc", false, false},
        {L"#xclock", "xclock", "", true, false},
        {L"gimp a.png &", "gimp", "a.png", false, true},
        {L"a && b", "a", "&& b", false, false},
        {L"'/tmp/my prog' x", "/tmp/my prog", "x", false, false},
        {L"my\\ prog", "my prog", "", false, false},
    };
    for (const Case& c : cases) {
        const CommandRunner::Parsed p = CommandRunner::parse(c.line);
        SCOPED_TRACE(p.line.toUtf8().c_str());
        EXPECT_EQ(std::string(p.program.toUtf8().c_str()), c.program);
        EXPECT_EQ(std::string(p.arguments.toUtf8().c_str()), c.arguments);
        EXPECT_EQ(p.forceTerminal, c.terminal);
        EXPECT_EQ(p.background, c.background);
    }
}

} // namespace
