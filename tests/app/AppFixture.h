#pragma once

#include "app/Application.h"
#include "app/MainLoop.h"
#include "console/ColourClasses.h"
#include "console/Win.h"
#include "panels/TPanel.h"
#include "shell/History.h"
#include "shell/ProgramFiles.h"
#include "shell/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/screen/HeadlessScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace test {

// HOME pointed at a private directory with default settings and empty
// histories, and a fixture tree:
//   tree/alpha/ (one.txt), tree/beta/, tree/a.txt (10 bytes), tree/b.c (300
//   bytes), tree/zeta.md (5 bytes), tree/.hidden
// The program starts with both panels in tree/ unless a test passes other
// arguments to start().
class AppTest : public ::testing::Test {
protected:
    AppTest() {
        const char* home = std::getenv("HOME");
        m_oldHome = home ? home : "";
        setenv("HOME", m_home.path().c_str(), 1);
        settings().reset();
        resetColours();
        History& history = History::current();
        history.commands().clear();
        history.directories().clear();
        for (int list = 0; list < History::kFieldLists; ++list)
            history.fieldList(list).clear();
        ProgramFiles& files = ProgramFiles::current();
        files.setHomeDirectory(Westring::fromUtf8(m_home.path().c_str()));
        files.setIniFile(Westring());
        m_tree = m_root.mkdir("tree");
        m_root.mkdir("tree/alpha");
        m_root.mkdir("tree/beta");
        m_root.write("tree/alpha/one.txt", "1");
        m_root.write("tree/a.txt", "0123456789");
        m_root.write("tree/b.c", std::string(300, 'x'));
        m_root.write("tree/zeta.md", "zzzzz");
        m_root.write("tree/.hidden", "h");
    }

    ~AppTest() override {
        m_application.reset();
        if (m_oldHome.empty())
            unsetenv("HOME");
        else
            setenv("HOME", m_oldHome.c_str(), 1);
    }

    // Starts the program on the headless screen; extra arguments follow
    // "vn -l tree -r tree".
    void start(std::vector<std::string> extra = {}) {
        std::vector<std::string> words = {"vn", "-l", m_tree, "-r", m_tree};
        words.insert(words.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const std::string& w : words)
            argv.push_back(w.c_str());
        ProgramArguments arguments;
        ASSERT_EQ(arguments.parse(static_cast<int>(argv.size()), argv.data(),
                                  Westring::fromUtf8(m_root.path().c_str())),
                  ProgramArguments::kOk);
        m_application = std::make_unique<Application>(m_screen.console());
        ASSERT_EQ(m_application->startUp(arguments), -1);
    }

    // Queues the keys and lets the main loop handle them.
    void keys(std::initializer_list<uint32_t> codes) {
        m_screen.pushKeys(codes);
        run();
    }
    void key(uint32_t code, uint32_t state) {
        m_screen.pushKey(code, state);
        run();
    }
    void type(const std::string& text) {
        m_screen.pushText(text);
        run();
    }
    void run() { m_application->loop().runQueued(); }
    // What the main loop does while it waits for a key, until `done` or
    // five seconds.
    template <typename Done> void followUntil(Done done) {
        for (int i = 0; i < 250 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            loop().followChanges();
            run();
        }
    }

    MainLoop& loop() { return m_application->loop(); }
    TPanel& panel(int side) { return m_application->panel(side); }
    TPanel& active() { return loop().activePanel(); }
    std::string name() {
        entry* e = active().current();
        return e ? Westring(e->name()).toUtf8().c_str() : "";
    }
    std::string path(int side) { return panel(side).path.toUtf8().c_str(); }
    std::string commandLine() { return loop().commandLine().text().toUtf8().c_str(); }
    // Moves the cursor bar of the active panel to the entry called `name`.
    void cursorTo(const char* entryName) {
        Westring wide = Westring::fromUtf8(entryName);
        int index = active().indexOf(wide.c_str());
        ASSERT_GE(index, 0) << entryName;
        keys({kbHome});
        for (int i = 0; i < index; ++i)
            m_screen.pushKey(kbDown);
        run();
        ASSERT_EQ(name(), entryName);
    }

    std::string row(int y) { return m_screen.row(y); }

    // Queues the keys and returns the screen as it is when the program
    // next waits for a key with none queued (a menu or dialog open); the
    // program then gets Esc keys until it is back in the main loop.
    std::string screenWhenWaiting(std::initializer_list<uint32_t> codes, int x1 = 0, int y1 = 0,
                                  int x2 = 79, int y2 = 24) {
        std::string shown;
        HeadlessWindow& window = m_screen.window();
        window.setStarvationLimit(50);
        window.setFailureHandler([&](const std::string&) {
            if (!shown.empty()) return;
            shown = m_screen.text(x1, y1, x2, y2);
            m_shownAttrs = m_screen.attrs(x1, y1, x2, y2);
        });
        keys(codes);
        window.setStarvationLimit(HeadlessWindow::kDefaultStarvationLimitMs);
        window.setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
        return shown;
    }

    TempDir m_home;
    TempDir m_root;
    std::string m_tree;
    std::string m_oldHome;
    HeadlessScreen m_screen;
    std::unique_ptr<Application> m_application;
    std::string m_shownAttrs; // of the rectangle screenWhenWaiting returned
};

} // namespace test
