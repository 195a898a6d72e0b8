/*
 * Drives runProgram end to end, with an attach callback in place of a real window, and checks exit
 * codes, printed text and the files left behind. runWith builds a null-terminated argv with "vn"
 * first. Its callback installs a HeadlessWindow, routes the window's failure reports to
 * ADD_FAILURE and posts the test's keys before the loop reads them. Stdout is captured into
 * m_output. Other tests pass their own callbacks to cover an attach that fails or is never
 * reached.
 */
#include "AppFixture.h"

#include "console/HeadlessWindow.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace test {
namespace {

// Runs the whole program as main() does, on a headless window with the keys
// queued up front. Running out of keys answers the quit question with yes.
class RunProgramTest : public AppTest {
protected:
    int runWith(std::vector<std::string> words, std::vector<uint32_t> keys) {
        words.insert(words.begin(), "vn");
        // runProgram takes char**, so argv points at the mutable buffers of words, which live
        // until runWith returns.
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        // keys is captured by reference, which works because the lambda only runs inside
        // runProgram.
        auto attach = [&keys](CConsole& console, int&, char**&) {
            auto window = std::make_unique<HeadlessWindow>(console);
            window->setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
            window->setStarvationKeys({kbF10, 'y'});
            console.setWindow(std::move(window));
            for (uint32_t code : keys)
                console.postKey(code, 0, 0);
            return 0;
        };
        testing::internal::CaptureStdout();
        int code = runProgram(static_cast<int>(words.size()), argv.data(), attach);
        m_output = testing::internal::GetCapturedStdout();
        return code;
    }

    std::string m_output;
};

TEST_F(RunProgramTest, NoWindowEndsTheProgramAtOnce) {
    std::string exitFile = m_root / "exit.sh";
    std::vector<std::string> words = {"vn", "-l", m_tree, "-x", exitFile};
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    // A window that would quit at once if the program ran on without one.
    auto failing = [](CConsole& console, int&, char**&) {
        auto window = std::make_unique<HeadlessWindow>(console);
        // Discarding messages keeps this window's reports from failing the test.
        window->setFailureHandler([](const std::string&) {});
        window->setStarvationKeys({kbF10, 'y'});
        console.setWindow(std::move(window));
        return ENXIO;
    };
    EXPECT_EQ(runProgram(static_cast<int>(words.size()), argv.data(), failing), 1);
    // Had the loop run, the starvation keys would have quit and written the exit file.
    EXPECT_FALSE(fileExists(exitFile)) << "the program ran without a window";
}

TEST_F(RunProgramTest, UnknownOptionPrintsUsage) {
    EXPECT_EQ(runWith({"-q"}, {}), 1);
    EXPECT_EQ(m_output, std::string(ProgramArguments::usageText()) + "\n");
}

// Both answer before a window is made, so they work without a display.
TEST_F(RunProgramTest, HelpAndVersionExitZeroWithoutAWindow) {
    const std::string help = std::string(ProgramArguments::usageText()) + "\n" +
                             ProgramArguments::helpText() + "\n";
    // Help still wins after another option, and the version line is built from VARNEL_VERSION.
    struct Case {
        std::vector<std::string> words;
        std::string output;
    } cases[] = {{{"--help"}, help},
                 {{"-l", "/tmp", "--help"}, help},
                 {{"--version"}, "Varnel " VARNEL_VERSION "\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "vn");
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        bool windowMade = false;
        testing::internal::CaptureStdout();
        int code = runProgram(static_cast<int>(words.size()), argv.data(),
                              [&windowMade](CConsole&, int&, char**&) {
                                  windowMade = true;
                                  return -1;
                              });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        // windowMade proves that attach was never called.
        EXPECT_FALSE(windowMade);
    }
}

TEST_F(RunProgramTest, LoneEditOptionNeedsAFile) {
    EXPECT_EQ(runWith({"-e"}, {}), 1);
    EXPECT_EQ(m_output, "No file specified\n");
}

TEST_F(RunProgramTest, EditOptionRunsTheEditorAlone) {
    const std::string file = m_tree + "/a.txt";
    // 'Z' is typed at the start of the file, F2 saves and Esc leaves the editor.
    EXPECT_EQ(runWith({"-e", file}, {'Z', kbF2, kbEsc}), 0);
    EXPECT_EQ(readFile(file), "Z0123456789");
}

TEST_F(RunProgramTest, ViewerModeEndsWithEscAndExitCodeZero) {
    EXPECT_EQ(runWith({"-v", m_tree + "/a.txt"}, {kbEsc}), 0);
    EXPECT_FALSE(fileExists(m_home.path() + "/.vnl/vn.ini"));
}

TEST_F(RunProgramTest, QuitEndsWithExitCodeZeroAndWritesTheExitDirectoryFile) {
    std::string exitFile = m_root / "exit.sh";
    EXPECT_EQ(runWith({"-l", m_tree + "/alpha", "-r", m_tree, "-x", exitFile}, {kbF10, 'y'}), 0);
    // Without Tab the left panel stays active, so its directory is written in the "cd -- '...' #"
    // form.
    EXPECT_EQ(readFile(exitFile), "cd -- '" + m_tree + "/alpha' #\r\n");
}

TEST_F(RunProgramTest, ExitDirectoryIsTheActivePanels) {
    std::string exitFile = m_root / "exit.sh";
    // Tab activates the right panel. The first F10 is declined with 'n' and the second is
    // accepted, so beta is written.
    EXPECT_EQ(runWith({"-l", m_tree + "/alpha", "-r", m_tree + "/beta", "-x", exitFile},
                      {kbTab, kbF10, 'n', kbF10, 'y'}),
              0);
    EXPECT_EQ(readFile(exitFile), "cd -- '" + m_tree + "/beta' #\r\n");
}

TEST_F(RunProgramTest, AutoSaveWritesTheConfigurationAtExit) {
    m_home.mkdir(".vnl");
    m_home.write(".vnl/vn.ini", "[General Options]\r\nAutoSave=on\r\n");
    // Alt-Shift-F3 sets the wide style, which AutoSave=on writes back at exit as LeftStyle=wide.
    EXPECT_EQ(runWith({"-l", m_tree}, {kbAltShiftFn(3), kbF10, 'y'}), 0);
    EXPECT_NE(readFile(m_home / ".vnl/vn.ini").find("LeftStyle=wide"), std::string::npos);
}

TEST_F(RunProgramTest, IniFileArgumentIsUsed) {
    std::string ini = m_root.write("alt.ini", "[General Options]\r\nAutoSave=on\r\nClock=on\r\n");
    // The plain argument replaces the home ini, so Clock=on is written back there and home gets no
    // vn.ini.
    EXPECT_EQ(runWith({ini, "-l", m_tree}, {kbF10, 'y'}), 0);
    EXPECT_NE(readFile(ini).find("Clock=on"), std::string::npos);
    EXPECT_FALSE(fileExists(m_home / ".vnl/vn.ini"));
}

} // namespace
} // namespace test
