// The real console window under an X server: keys typed with xdotool come
// back as the program's key codes, closing the window the way a window
// manager does arrives as F10, and screenshots show the palette colours and
// the cursor where the cells say they are.
#include "XTestTools.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <cstdlib>
#include <sstream>

namespace {

using xtest::Rgb;

class ConsoleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "DISPLAY is not set: no X server to test on";
        m_output = m_dir / "probe.out";
        // One icon that loads and one that does not (skipped).
        const std::string icon = m_dir / "icon.png";
        ASSERT_EQ(xtest::run({"convert", "-size", "16x16", "xc:red", icon}), 0);
        ASSERT_TRUE(m_probe.start({CONSOLE_PROBE, m_dir / "missing.png", icon}, m_output));
        ASSERT_TRUE(xtest::waitUntil([&] { return readReady(); }))
            << "the probe did not open its window: " << test::readFile(m_output);
        ASSERT_EQ(xtest::run({"xdotool", "windowfocus", "--sync", windowId()}), 0);
    }

    bool readReady() {
        std::istringstream in(test::readFile(m_output));
        std::string word;
        if (!(in >> word) || word != "ready") return false;
        in >> std::hex >> m_window >> std::dec >> m_cellWidth >> m_cellHeight;
        return m_window != 0 && m_cellWidth > 0 && m_cellHeight > 0;
    }

    std::string windowId() const {
        std::ostringstream id;
        id << "0x" << std::hex << m_window;
        return id.str();
    }

    void key(const std::string& keys) {
        ASSERT_EQ(xtest::run({"xdotool", "key", keys}), 0) << keys;
    }

    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(test::readFile(m_output));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    // The key codes read so far, without the modifier-change reports.
    std::vector<std::string> keyCodes() const {
        std::vector<std::string> out;
        for (const std::string& line : lines())
            if (line.rfind("key ", 0) == 0 && line.rfind("key 10100 ", 0) != 0)
                out.push_back(line.substr(4, line.find(' ', 4) - 4));
        return out;
    }

    bool hasLine(const std::string& wanted) const {
        for (const std::string& line : lines())
            if (line == wanted) return true;
        return false;
    }

    bool waitForLine(const std::string& wanted) {
        return xtest::waitUntil([&] { return hasLine(wanted); });
    }

    // Pixel (dx, dy) within cell (column, row).
    Rgb cellPixel(const xtest::Screenshot& shot, int column, int row, int dx, int dy) const {
        return shot.at(column * m_cellWidth + dx, row * m_cellHeight + dy);
    }

    bool capture(xtest::Screenshot& shot) { return shot.capture(m_window, m_dir / "shot.ppm"); }

    test::TempDir m_dir;
    std::string m_output;
    xtest::Child m_probe;
    unsigned long m_window = 0;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
};

TEST_F(ConsoleWindowTest, KeysArriveAsProgramKeyCodes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"F5", "1003F"},      {"shift+F5", "30058"},     {"ctrl+1", "40001"},
        {"ctrl+0", "40000"},  {"ctrl+shift+2", "60002"}, {"ctrl+KP_1", "40031"},
        {"alt+x", "1002D"},   {"ctrl+m", "10103"},       {"Return", "D"},
        {"ctrl+Return", "A"}, {"KP_Add", "40002B"},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        key(c.first);
        expected.push_back(c.second);
    }
    EXPECT_TRUE(xtest::waitUntil([&] { return keyCodes().size() >= expected.size(); }));
    EXPECT_EQ(keyCodes(), expected);
}

// A dead key has no code and produces no text by itself: nothing is queued.
TEST_F(ConsoleWindowTest, BareDeadKeyQueuesNothing) {
    key("dead_acute");
    key("F5");
    ASSERT_TRUE(xtest::waitUntil([&] { return !keyCodes().empty(); }));
    EXPECT_EQ(keyCodes(), std::vector<std::string>{"1003F"});
}

TEST_F(ConsoleWindowTest, BareShiftReportsTheModifierChangeOnPressAndRelease) {
    key("shift");
    ASSERT_TRUE(waitForLine("key 10100 0"));
    const std::vector<std::string> all = lines();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], "key 10100 1");
    EXPECT_EQ(all[2], "key 10100 0");
}

TEST_F(ConsoleWindowTest, InputMethodDeliversNonAsciiTextAsCharacters) {
    ASSERT_EQ(xtest::run({"xdotool", "type", "--delay", "100", "\u00e9\u00df"}), 0);
    EXPECT_TRUE(xtest::waitUntil([&] { return keyCodes().size() >= 2; }));
    EXPECT_EQ(keyCodes(), (std::vector<std::string>{"E9", "DF"}));
}

TEST_F(ConsoleWindowTest, WindowManagerCloseArrivesAsF10) {
    ASSERT_TRUE(xtest::sendDeleteWindow(m_window));
    EXPECT_TRUE(waitForLine("key 10044 0"));
    // The probe quits on F10: its window and blink threads must stop cleanly.
    EXPECT_EQ(m_probe.wait(8000), 0);
}

TEST_F(ConsoleWindowTest, ClicksReportTheCellUnderThePointer) {
    const int x = 3 * m_cellWidth + m_cellWidth / 2, y = 2 * m_cellHeight + m_cellHeight / 2;
    ASSERT_EQ(xtest::run({"xdotool", "mousemove", "--window", windowId(), std::to_string(x),
                          std::to_string(y), "click", "1"}),
              0);
    EXPECT_TRUE(waitForLine("pointer 5 3 2"));
    EXPECT_TRUE(hasLine("pointer 0 3 2"));
    ASSERT_EQ(xtest::run({"xdotool", "click", "4"}), 0); // wheel up
    EXPECT_TRUE(waitForLine("pointer 7 3 2"));
}

// Each cell of a row of blanks in known attributes is filled, edge to edge,
// with the palette colour of its background (8-bit: 0x7FFF shows as 0x7F).
TEST_F(ConsoleWindowTest, CellsShowPaletteBackgrounds) {
    struct Expected {
        int column, row;
        Rgb colour;
    };
    const Expected cells[] = {
        {30, 0, {0, 0, 0x7F}},      {0, 2, {0x7F, 0, 0}},        {2, 2, {0x7F, 0x7F, 0x7F}},
        {4, 2, {0x40, 0x40, 0x40}}, {6, 2, {0xFF, 0xFF, 0}},     {8, 2, {0, 0, 0}},
        {10, 2, {0, 0, 0x7F}},      {12, 2, {0xFF, 0xFF, 0xFF}}, {14, 2, {0, 0x7F, 0}},
        {1, 2, {0, 0, 0}},
    };
    xtest::Screenshot shot;
    ASSERT_TRUE(capture(shot));
    ASSERT_EQ(shot.width(), 40 * m_cellWidth);
    ASSERT_EQ(shot.height(), 12 * m_cellHeight);
    for (const Expected& cell : cells) {
        SCOPED_TRACE("cell " + std::to_string(cell.column) + "," + std::to_string(cell.row));
        for (int dy = 0; dy < m_cellHeight; ++dy)
            for (int dx = 0; dx < m_cellWidth; ++dx)
                ASSERT_EQ(cellPixel(shot, cell.column, cell.row, dx, dy), cell.colour)
                    << "at " << dx << "," << dy << " "
                    << xtest::describe(cellPixel(shot, cell.column, cell.row, dx, dy));
    }
}

TEST_F(ConsoleWindowTest, TextShowsItsForegroundColour) {
    xtest::Screenshot shot;
    ASSERT_TRUE(capture(shot));
    // "Panel" in bright cyan on blue: the stem of the P has full-colour pixels.
    int cyan = 0;
    for (int dy = 0; dy < m_cellHeight; ++dy)
        for (int dx = 0; dx < m_cellWidth; ++dx)
            if (cellPixel(shot, 1, 0, dx, dy) == Rgb{0, 0xFF, 0xFF}) ++cyan;
    EXPECT_GT(cyan, 2);
}

// Row 8 holds an ideograph and an emoji, each followed by a blank, a letter
// and a blank: the wide characters stay in their own cells and the letters
// in their columns.
TEST_F(ConsoleWindowTest, WideCharactersAreDrawnInsideTheirOwnCells) {
    xtest::Screenshot shot;
    ASSERT_TRUE(capture(shot));
    // The background: the colour of most pixels of the eight cells.
    std::map<uint32_t, int> counts;
    for (int dy = 0; dy < m_cellHeight; ++dy)
        for (int dx = 0; dx < 8 * m_cellWidth; ++dx) {
            const Rgb c = cellPixel(shot, 0, 8, dx, dy);
            ++counts[(c.r << 16) | (c.g << 8) | c.b];
        }
    const uint32_t most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                          })->first;
    const Rgb background{uint8_t(most >> 16), uint8_t(most >> 8), uint8_t(most)};
    auto ink = [&](int column) {
        int count = 0;
        for (int dy = 0; dy < m_cellHeight; ++dy)
            for (int dx = 0; dx < m_cellWidth; ++dx)
                if (!(cellPixel(shot, column, 8, dx, dy) == background)) ++count;
        return count;
    };
    // A pixel of smoothing may reach past a glyph's cell; a misplaced glyph
    // leaves dozens.
    for (int first : {0, 4}) {
        SCOPED_TRACE(first == 0 ? "ideograph" : "emoji");
        EXPECT_GT(ink(first), 10) << "the wide character";
        EXPECT_LE(ink(first + 1), 2) << "the wide character spills into the blank";
        EXPECT_GT(ink(first + 2), 10) << "the letter in its own column";
        EXPECT_LE(ink(first + 3), 2);
    }
}

// Row 10 holds the user screen's marks: underlined "ab", a blank, an
// ideograph across two cells, a blank and a plain Z, bright yellow on blue.
TEST_F(ConsoleWindowTest, TerminalMarksDrawUnderlinesAndTwoCellCharacters) {
    xtest::Screenshot shot;
    ASSERT_TRUE(capture(shot));
    const Rgb yellow{0xFF, 0xFF, 0x00};
    // A pixel row of the lower half that is yellow across the whole cell.
    auto underlined = [&](int column) {
        for (int dy = m_cellHeight / 2; dy < m_cellHeight; ++dy) {
            int count = 0;
            for (int dx = 0; dx < m_cellWidth; ++dx)
                if (cellPixel(shot, column, 10, dx, dy) == yellow) ++count;
            if (count == m_cellWidth) return true;
        }
        return false;
    };
    const Rgb background = cellPixel(shot, 2, 10, 0, 0);
    auto ink = [&](int column) {
        int count = 0;
        for (int dy = 0; dy < m_cellHeight; ++dy)
            for (int dx = 0; dx < m_cellWidth; ++dx)
                if (!(cellPixel(shot, column, 10, dx, dy) == background)) ++count;
        return count;
    };
    EXPECT_TRUE(underlined(0));
    EXPECT_TRUE(underlined(1));
    EXPECT_FALSE(underlined(2));
    EXPECT_FALSE(underlined(6));
    // The ideograph is drawn across both its cells, not squeezed into one.
    EXPECT_GT(ink(3), 10);
    EXPECT_GT(ink(4), 10) << "the right half of the two-cell character";
    EXPECT_LE(ink(5), 2);
    EXPECT_GT(ink(6), 10);
}

// The probe's cursor is at cell (2,6), 50 % high, on a black background: a
// white bar at the bottom of the cell that blinks.
TEST_F(ConsoleWindowTest, CursorIsAWhiteBarAtTheCellBottomAndBlinks) {
    const int barHeight = 50 * m_cellHeight / 100;
    const Rgb white{0xFF, 0xFF, 0xFF}, black{0, 0, 0};
    xtest::Screenshot shot;
    auto cursorShown = [&] {
        return capture(shot) && cellPixel(shot, 2, 6, 0, m_cellHeight - 1) == white;
    };
    ASSERT_TRUE(xtest::waitUntil(cursorShown));
    for (int dy = 0; dy < m_cellHeight; ++dy) {
        const Rgb expected = dy >= m_cellHeight - barHeight ? white : black;
        for (int dx = 0; dx < m_cellWidth; ++dx)
            ASSERT_EQ(cellPixel(shot, 2, 6, dx, dy), expected) << "at " << dx << "," << dy;
    }
    EXPECT_TRUE(xtest::waitUntil([&] {
        return capture(shot) && cellPixel(shot, 2, 6, 0, m_cellHeight - 1) == black;
    })) << "the cursor does not blink";
}

// F3 moves the cursor onto the grey cell (2,2): there the bar is black, and
// the old cursor cell is repainted without it.
TEST_F(ConsoleWindowTest, CursorOnALightBackgroundIsBlackAndLeavesNoTrace) {
    const Rgb grey{0x7F, 0x7F, 0x7F}, black{0, 0, 0};
    key("F3");
    xtest::Screenshot shot;
    ASSERT_TRUE(xtest::waitUntil(
        [&] { return capture(shot) && cellPixel(shot, 2, 2, 0, m_cellHeight - 1) == black; }));
    const int barHeight = 50 * m_cellHeight / 100;
    EXPECT_EQ(cellPixel(shot, 2, 2, m_cellWidth - 1, m_cellHeight - barHeight), black);
    EXPECT_EQ(cellPixel(shot, 2, 2, m_cellWidth - 1, m_cellHeight - barHeight - 1), grey);
    EXPECT_EQ(cellPixel(shot, 2, 6, 0, m_cellHeight - 1), black);
}

// F4 scrolls rows 0-4 up by two: the moved rows keep their pixels, the two
// uncovered rows are blank.
TEST_F(ConsoleWindowTest, ScrollMovesRowsAndBlanksTheUncoveredOnes) {
    const Rgb red{0x7F, 0, 0}, blue{0, 0, 0x7F}, black{0, 0, 0};
    key("F4");
    xtest::Screenshot shot;
    ASSERT_TRUE(
        xtest::waitUntil([&] { return capture(shot) && cellPixel(shot, 0, 0, 1, 1) == red; }));
    EXPECT_EQ(cellPixel(shot, 30, 0, 1, 1), black);
    EXPECT_EQ(cellPixel(shot, 0, 2, 0, 0), blue); // "Hello" moved up from row 4
    EXPECT_EQ(cellPixel(shot, 12, 2, 0, 0), black);
    for (int row : {3, 4})
        for (int column : {0, 1, 5, 30}) {
            SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
            EXPECT_EQ(cellPixel(shot, column, row, 1, 1), black);
            EXPECT_EQ(cellPixel(shot, column, row, m_cellWidth / 2, m_cellHeight / 2), black);
        }
}

TEST_F(ConsoleWindowTest, TitleIsSetAsUtf8) {
    std::string out;
    ASSERT_EQ(xtest::run({"xprop", "-id", windowId(), "_NET_WM_NAME"}, &out), 0);
    EXPECT_NE(out.find("\"Varnel probe \u00fc\""), std::string::npos) << out;
}

TEST_F(ConsoleWindowTest, LoadableIconsBecomeTheWindowIcons) {
    std::string out;
    ASSERT_EQ(xtest::run({"xprop", "-id", windowId(), "_NET_WM_ICON"}, &out), 0);
    EXPECT_NE(out.find("Icon (16 x 16)"), std::string::npos) << out;
}

// The Break key queues nothing; it only turns an armed break flag into a
// break request.
TEST_F(ConsoleWindowTest, BreakKeyRequestsABreakWithoutQueueingAKey) {
    key("Break");
    key("F6");
    ASSERT_TRUE(waitForLine("break 2"));
    EXPECT_EQ(keyCodes(), std::vector<std::string>{"10040"});
}

TEST_F(ConsoleWindowTest, ClipboardCopyAndPasteGoThroughTheXSelection) {
    std::string copied;
    ASSERT_EQ(xtest::run({"xclip", "-o", "-selection", "clipboard"}, &copied), 0);
    EXPECT_EQ(copied, "probe clipboard \u00fc");

    const std::string source = m_dir.write("paste.txt", "pasted \u00e9 text");
    xtest::Child owner;
    ASSERT_TRUE(owner.start({"xclip", "-quiet", "-selection", "clipboard", "-i", source},
                            m_dir / "xclip.out"));
    ASSERT_TRUE(xtest::waitUntil([&] {
        std::string now;
        return xtest::run({"xclip", "-o", "-selection", "clipboard"}, &now) == 0 &&
               now == "pasted \u00e9 text";
    }));
    key("F2");
    EXPECT_TRUE(waitForLine("paste pasted \u00e9 text"));
}

} // namespace
