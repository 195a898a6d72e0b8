/*
 * Loads a settings file into the process-wide settings, environment and colour table through
 * ConfigFile::loadIntoConsole on a test screen. The tests check that the console takes the file's
 * size, font and colours, that a bad directive opens a box that waits for a key, and that a file
 * changing no geometry leaves the screen alone.
 */
#include "shell/ConfigFile.h"

#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "tests/support/TempDir.h"
#include "tests/support/screen/ScreenTest.h"

namespace {

// The process-wide configuration as start-up loads it, on a headless screen.
class ConfigConsoleTest : public test::ScreenTest {
protected:
    // The load writes the process-wide settings, configuration environment and colours, so each
    // test puts them back before the next one starts.
    ~ConfigConsoleTest() override {
        settings().reset();
        configEnvironment().clear();
        resetColours();
    }

    Westring write(const std::string& text) {
        return Westring::fromUtf8(m_dir.write("vn.ini", text).c_str());
    }

    test::TempDir m_dir;
};

TEST_F(ConfigConsoleTest, StartUpLoadResizesTheConsoleAndShowsErrors) {
    Westring path =
        write("Lines=30\r\nColumns=100\r\nFontSize=14\r\nColours=31\r\nFrobnicate=1\r\n");
    pushKey(kbEsc); // closes the "Bad directive" box
    ASSERT_EQ(0, ConfigFile().loadIntoConsole(path, console()));
    EXPECT_EQ(100, console().columns());
    EXPECT_EQ(30, console().rows());
    EXPECT_EQ(14, console().fontSize());
    EXPECT_EQ(31, colours[ccPanel]);
    EXPECT_EQ(30, settings().Lines);
}

TEST_F(ConfigConsoleTest, UnchangedGeometryLeavesTheConsoleAlone) {
    Westring path = write("Hidden=on\r\n");
    console().writeText(0, 0, L"kept", 7);
    ASSERT_EQ(0, ConfigFile().loadIntoConsole(path, console()));
    // The cells written before the load are still there, so a file that changes no geometry
    // neither resizes nor clears the console.
    EXPECT_EQ("kept", screenText(0, 0, 3, 0));
    EXPECT_TRUE(settings().Hidden);
}

} // namespace
