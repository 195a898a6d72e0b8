// The real program in a real window: it starts with its panels in the panel
// colours and the cursor bar on "..", shows its title, opens the menu on F9,
// quits on F10 and yes with exit code 0, and asks before closing when the
// window is closed.
#include "XTestTools.h"

#include "console/Cell.h"
#include "console/ColourClasses.h"
#include "console/Palette.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace {

using xtest::Rgb;

Rgb paletteColour(int index) {
    PaletteEntry e = standardPalette()[index];
    return {static_cast<uint8_t>(e.red >> 8), static_cast<uint8_t>(e.green >> 8),
            static_cast<uint8_t>(e.blue >> 8)};
}

bool near(const Rgb& a, const Rgb& b) {
    auto close = [](int x, int y) { return x - y <= 3 && y - x <= 3; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

// The tests type into the focused window, so they take turns on a display
// even when the test runner starts them in parallel.
class DisplayLock {
public:
    bool acquire(const std::string& display) {
        std::string name = "/tmp/varnel-app-window-" + display + ".lock";
        for (char& c : name)
            if (c == ':') c = '_';
        m_fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        return m_fd >= 0 &&
               xtest::waitUntil([&] { return flock(m_fd, LOCK_EX | LOCK_NB) == 0; }, 120000);
    }
    ~DisplayLock() {
        if (m_fd >= 0) close(m_fd);
    }

private:
    int m_fd = -1;
};

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "DISPLAY is not set: no X server to test on";
        ASSERT_TRUE(m_lock.acquire(display));
        m_tree = m_dir.mkdir("tree");
        m_dir.mkdir("tree/sub");
        m_dir.write("tree/file.txt", "text");
        m_home = m_dir.mkdir("home");
        m_exitFile = m_dir / "exit.sh";
        // The child inherits the environment: a private HOME, a fixed locale.
        const char* home = std::getenv("HOME");
        m_oldHome = home ? home : "";
        setenv("HOME", m_home.c_str(), 1);
        ASSERT_TRUE(m_vn.start(arguments(), m_dir / "vn.out"));
        ASSERT_TRUE(xtest::waitUntil([&] { return findWindow(); }))
            << "vn did not show its window: " << test::readFile(m_dir / "vn.out");
        ASSERT_EQ(xtest::run({"xdotool", "windowfocus", "--sync", m_window}), 0);
        ASSERT_TRUE(xtest::waitUntil([&] { return measureCells(); }));
    }

    // What vn is started with, and what its title shows after "Varnel: ".
    virtual std::vector<std::string> arguments() {
        return {VN_PROGRAM, "-l", m_tree, "-r", m_tree, "-x", m_exitFile};
    }
    virtual std::string titleText() { return m_tree; }

    void TearDown() override {
        m_vn.stop();
        if (!m_oldHome.empty()) setenv("HOME", m_oldHome.c_str(), 1);
    }

    bool findWindow() {
        std::string out;
        // The title names this test's own directory, so other windows on
        // the display are never taken for it.
        std::string pattern = "^Varnel: ";
        for (char c : titleText()) {
            if (!isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '-' && c != '_')
                pattern += '\\';
            pattern += c;
        }
        if (xtest::run({"xdotool", "search", "--name", pattern + "$"}, &out) != 0) return false;
        std::istringstream in(out);
        return static_cast<bool>(in >> m_window);
    }

    bool measureCells() {
        std::string out;
        if (xtest::run({"xdotool", "getwindowgeometry", m_window}, &out) != 0) return false;
        size_t at = out.find("Geometry: ");
        if (at == std::string::npos) return false;
        int width = 0, height = 0;
        char x = 0;
        std::istringstream in(out.substr(at + 10));
        in >> width >> x >> height;
        m_cellWidth = width / 80;
        m_cellHeight = height / 25;
        return m_cellWidth > 0 && m_cellHeight > 0;
    }

    std::string title() {
        std::string out;
        xtest::run({"xprop", "-id", m_window, "_NET_WM_NAME", "WM_NAME"}, &out);
        return out;
    }

    // The most frequent colour of a cell: its background unless the glyph
    // fills most of it.
    Rgb cellColour(const xtest::Screenshot& shot, int column, int row) {
        std::map<uint32_t, int> counts;
        for (int y = 0; y < m_cellHeight; ++y)
            for (int x = 0; x < m_cellWidth; ++x) {
                Rgb c = shot.at(column * m_cellWidth + x, row * m_cellHeight + y);
                ++counts[(c.r << 16) | (c.g << 8) | c.b];
            }
        auto best = counts.begin();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it->second > best->second) best = it;
        uint32_t v = best->first;
        return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                static_cast<uint8_t>(v)};
    }

    // Waits until the cell shows the colour (the window paints on its own
    // thread).
    bool cellBecomes(int column, int row, const Rgb& colour) {
        Rgb last{};
        bool ok = xtest::waitUntil([&] {
            xtest::Screenshot shot;
            unsigned long id = std::stoul(m_window);
            if (!shot.capture(id, m_dir / "shot.ppm")) return false;
            last = cellColour(shot, column, row);
            return near(last, colour);
        });
        if (!ok)
            ADD_FAILURE() << "cell " << column << "," << row << " is " << xtest::describe(last)
                          << ", expected " << xtest::describe(colour);
        return ok;
    }

    // True when some pixel of the cell has the colour (a glyph drawn in it).
    bool cellHasPixel(int column, int row, const Rgb& colour) {
        return xtest::waitUntil([&] {
            xtest::Screenshot shot;
            if (!shot.capture(std::stoul(m_window), m_dir / "shot.ppm")) return false;
            for (int y = 0; y < m_cellHeight; ++y)
                for (int x = 0; x < m_cellWidth; ++x)
                    if (near(shot.at(column * m_cellWidth + x, row * m_cellHeight + y), colour))
                        return true;
            return false;
        });
    }

    // Focuses the window again first: another test's window may have taken
    // the focus in the meantime.
    void key(const std::string& keys) {
        ASSERT_EQ(xtest::run({"xdotool", "windowfocus", "--sync", m_window}), 0);
        ASSERT_EQ(xtest::run({"xdotool", "key", keys}), 0) << keys;
    }

    DisplayLock m_lock;
    test::TempDir m_dir;
    std::string m_tree, m_home, m_exitFile, m_oldHome, m_window;
    int m_cellWidth = 0, m_cellHeight = 0;
    xtest::Child m_vn;
};

TEST_F(AppWindowTest, StartsWithPanelsCursorBarAndTitle) {
    EXPECT_NE(title().find("Varnel: " + m_tree), std::string::npos) << title();
    // Panel inside (blue), cursor bar on ".." (Directory High: green), the
    // command line (black).
    EXPECT_TRUE(cellBecomes(20, 10, paletteColour(1)));
    EXPECT_TRUE(cellBecomes(5, 1, paletteColour(2)));
    EXPECT_TRUE(cellBecomes(70, 23, paletteColour(0)));
}

TEST_F(AppWindowTest, F9OpensTheMenuAndF10YesQuits) {
    ASSERT_TRUE(cellBecomes(70, 0, paletteColour(1)));
    key("F9");
    EXPECT_TRUE(cellBecomes(70, 0, paletteColour(3))) << "the menu bar covers the top row";
    key("Escape");
    EXPECT_TRUE(cellBecomes(70, 0, paletteColour(1)));
    key("F10");
    EXPECT_TRUE(cellBecomes(40, 8, paletteColour(7))) << "the quit question";
    key("y");
    EXPECT_EQ(m_vn.wait(10000), 0);
    EXPECT_EQ(test::readFile(m_exitFile), "cd -- '" + m_tree + "' #\r\n");
}

TEST_F(AppWindowTest, ClosingTheWindowAsksFirst) {
    ASSERT_TRUE(cellBecomes(5, 1, paletteColour(2)));
    ASSERT_TRUE(xtest::sendDeleteWindow(std::stoul(m_window)));
    EXPECT_TRUE(cellBecomes(40, 8, paletteColour(7))) << "the quit question";
    EXPECT_EQ(m_vn.wait(300), -1) << "still running while it asks";
    key("n");
    EXPECT_TRUE(cellBecomes(40, 8, paletteColour(1)));
    ASSERT_TRUE(xtest::sendDeleteWindow(std::stoul(m_window)));
    EXPECT_TRUE(cellBecomes(40, 8, paletteColour(7)));
    key("Return");
    EXPECT_EQ(m_vn.wait(10000), 0);
}

// vn -e: typed text and F2 reach the file; Esc ends the program.
class EditorWindowTest : public AppWindowTest {
protected:
    std::vector<std::string> arguments() override { return {VN_PROGRAM, "-e", file()}; }
    std::string titleText() override { return file(); }
    std::string file() { return m_tree + "/file.txt"; }
};

TEST_F(EditorWindowTest, TypingAndF2SaveTheTypedText) {
    ASSERT_EQ(xtest::run({"xdotool", "windowfocus", "--sync", m_window}), 0);
    ASSERT_EQ(xtest::run({"xdotool", "type", "--delay", "20", "new "}), 0);
    key("F2");
    EXPECT_TRUE(xtest::waitUntil([&] { return test::readFile(file()) == "new text"; }))
        << test::readFile(file());
    key("Escape");
    EXPECT_EQ(m_vn.wait(10000), 0);
}

// vn -v: the file in the viewer's colours, the program ending on Esc.
class ViewerWindowTest : public AppWindowTest {
protected:
    std::vector<std::string> arguments() override { return {VN_PROGRAM, "-v", file()}; }
    std::string titleText() override { return file(); }
    std::string file() { return m_tree + "/file.txt"; }
};

TEST_F(ViewerWindowTest, ShowsTheFileAndEscEndsTheProgram) {
    const uint8_t text = defaultColours[ccFileViewer];
    EXPECT_TRUE(cellBecomes(70, 0, paletteColour(backgroundOf(defaultColours[ccMenu]))));
    EXPECT_TRUE(cellBecomes(40, 10, paletteColour(backgroundOf(text))));
    EXPECT_TRUE(cellHasPixel(0, 1, paletteColour(foregroundOf(text)))) << "the file's text";
    key("Escape");
    EXPECT_EQ(m_vn.wait(10000), 0);
}

// Without a display there is no window to wait in: vn says which display it
// could not open and ends.
TEST(AppWithoutDisplay, SaysSoAndEndsWithStatusOne) {
    int unused = 990;
    while (access(("/tmp/.X11-unix/X" + std::to_string(unused)).c_str(), F_OK) == 0)
        ++unused;
    const std::string display = ":" + std::to_string(unused);
    struct Case {
        std::vector<std::string> environment;
        std::string message;
    } cases[] = {
        {{"env", "DISPLAY=" + display}, "vn: cannot open display \"" + display + "\"\n"},
        {{"env", "-u", "DISPLAY"}, "vn: cannot open display: DISPLAY is not set\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> argv = c.environment;
        argv.insert(argv.end(), {"sh", "-c", "exec \"$0\" 2>&1", VN_PROGRAM});
        std::string output;
        EXPECT_EQ(xtest::run(argv, &output, 10000), 1);
        EXPECT_EQ(output, c.message);
    }
}

} // namespace
