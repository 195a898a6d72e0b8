#include "shell/HelpWindow.h"

#include "console/KeyCodes.h"
#include "shell/Help.h"
#include "shell/HelpFile.h"
#include "shell/Settings.h"
#include "tests/support/screen/ScreenTest.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void putWord(Bytes& out, unsigned value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void addRecord(Bytes& image, unsigned topic, const std::vector<std::string>& lines) {
    Bytes body;
    for (const std::string& line : lines) {
        body.insert(body.end(), line.begin(), line.end());
        body.push_back(0);
    }
    putWord(image, topic);
    putWord(image, static_cast<unsigned>(body.size() + 4));
    image.insert(image.end(), body.begin(), body.end());
}

std::string repeat(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(prefix + " line " + std::to_string(i));
    return lines;
}

// On an 80 x 25 screen the window spans columns 3-76 and rows 2-21; its text
// fills rows 3-20 (18 lines) from column 4, the scroll marks stand in column
// 76 of rows 3 and 20.
constexpr int kLeft = 3, kRight = 76, kTop = 2, kBottom = 21;
constexpr int kFirstText = 3, kLastText = 20, kTextColumn = 4;

// Each time the window waits for a key, the screen as it stands is kept, so
// a test can look at every state the window went through.
class HelpWindowTest : public test::ScreenTest {
protected:
    HelpWindowTest() {
        Bytes image;
        addRecord(image, 0, {"Index page"});
        addRecord(image, 1, numbered("Panels", 40));
        addRecord(image, 2, {"Short viewer page", "second"});
        addRecord(image, 30000, {"Fallback page"});
        m_help.loadImage(image);
        console().setClockRefresh([this] { m_shots.push_back(screenText()); });
    }

    // The screen before key number `index` (0-based) was read.
    std::string shotRow(size_t index, int row) const {
        EXPECT_LT(index, m_shots.size());
        if (index >= m_shots.size()) return std::string();
        size_t start = 0;
        for (int r = 0; r < row; ++r)
            start = m_shots[index].find('\n', start) + 1;
        return m_shots[index].substr(start, m_shots[index].find('\n', start) - start);
    }
    // The UTF-8 text of one cell of a row.
    static std::string cell(const std::string& row, int column) {
        size_t i = 0;
        for (int c = 0; c < column; ++c)
            i += charLength(row[i]);
        return row.substr(i, charLength(row[i]));
    }
    static size_t charLength(char lead) {
        unsigned char c = static_cast<unsigned char>(lead);
        return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    std::string marks(size_t shot) const {
        return cell(shotRow(shot, kFirstText), kRight) + cell(shotRow(shot, kLastText), kRight);
    }
    std::string textAt(size_t shot, int row) const {
        std::string r = shotRow(shot, row);
        size_t start = 0;
        for (int c = 0; c < kTextColumn; ++c)
            start += charLength(r[start]);
        std::string text = r.substr(start, 20);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    void run(unsigned topic) { HelpWindow(m_help, topic).run(); }

    HelpFile m_help;
    std::vector<std::string> m_shots;
};

} // namespace

TEST_F(HelpWindowTest, FrameTitlesAndFirstPage) {
    const std::string before = screenText();
    console().setCursorSize(CConsole::kNormalCursor);
    int cursorWhileShown = -1;
    console().setClockRefresh([&] {
        m_shots.push_back(screenText());
        cursorWhileShown = console().cursorSize();
    });
    pushKey(kbEsc);
    run(1);
    EXPECT_EQ(cursorWhileShown, 0);
    EXPECT_EQ(console().cursorSize(), CConsole::kNormalCursor);
    ASSERT_EQ(m_shots.size(), 1u);
    std::string top = shotRow(0, kTop);
    EXPECT_EQ(cell(top, kLeft), "╔");
    EXPECT_EQ(cell(top, kRight), "╗");
    // Window columns: " Help " at 3, " Varnel " centred at 33, " Esc to Exit "
    // at 58 of the bottom border.
    EXPECT_EQ(top.substr(top.find("╔")),
              "╔══ Help " + repeat("═", 24) + " Varnel " + repeat("═", 32) + "╗   ");
    std::string bottom = shotRow(0, kBottom);
    EXPECT_EQ(bottom.substr(bottom.find("╚")), "╚" + repeat("═", 57) + " Esc to Exit ══╝   ");
    EXPECT_EQ(textAt(0, kFirstText), "Panels line 1");
    EXPECT_EQ(textAt(0, kLastText), "Panels line 18");
    // Esc put the screen back.
    EXPECT_EQ(screenText(), before);
}

TEST_F(HelpWindowTest, ScrollKeysMoveTheViewAndTheMarks) {
    struct Step {
        uint32_t key;
        const char* first; // first text line after the key
        const char* marks; // scroll marks after the key
    };
    const Step steps[] = {
        {kbDown, "Panels line 2", "▲▼"},  {kbUp, "Panels line 1", "║▼"},
        {kbUp, "Panels line 1", "║▼"},    {kbPgDn, "Panels line 19", "▲▼"},
        {kbPgDn, "Panels line 23", "▲║"}, {kbDown, "Panels line 23", "▲║"},
        {kbPgUp, "Panels line 5", "▲▼"},  {kbHome, "Panels line 1", "║▼"},
        {kbEnd, "Panels line 23", "▲║"},  {kbPgUp, "Panels line 5", "▲▼"},
        {kbPgUp, "Panels line 1", "║▼"},
    };
    for (const Step& step : steps)
        pushKey(step.key);
    pushKey(kbEsc);
    run(1);
    ASSERT_EQ(m_shots.size(), std::size(steps) + 1);
    EXPECT_EQ(marks(0), "║▼");
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("after key " + std::to_string(i));
        EXPECT_EQ(textAt(i + 1, kFirstText), steps[i].first);
        EXPECT_EQ(marks(i + 1), steps[i].marks);
    }
    // The last page ends with the last line on the last text row.
    EXPECT_EQ(textAt(9, kLastText), "Panels line 40");
}

TEST_F(HelpWindowTest, ShortTopicShowsTheFrameInBothMarkPlaces) {
    pushKeys({kbDown, kbEnd, kbEsc});
    run(2);
    for (size_t shot = 0; shot < 3; ++shot) {
        EXPECT_EQ(marks(shot), "║║");
        EXPECT_EQ(textAt(shot, kFirstText), "Short viewer page");
    }
}

TEST_F(HelpWindowTest, UnknownTopicShowsTheLastRecord) {
    pushKey(kbEsc);
    run(77);
    EXPECT_EQ(textAt(0, kFirstText), "Fallback page");

    // A file without the last record: the window says there is no help.
    Bytes image;
    addRecord(image, 1, {"Panels"});
    m_help.loadImage(image);
    pushKey(kbEsc);
    run(5);
    EXPECT_EQ(textAt(1, kFirstText + 1), "  No help is availab");
}

TEST_F(HelpWindowTest, F1NestsTheIndexAndEscReturns) {
    const std::string before = screenText();
    pushKeys({kbDown, kbF1, kbF1, kbEsc, kbEsc});
    run(1);
    ASSERT_EQ(m_shots.size(), 5u);
    EXPECT_EQ(textAt(1, kFirstText), "Panels line 2");
    EXPECT_EQ(textAt(2, kFirstText), "Index page"); // nested index
    EXPECT_EQ(textAt(3, kFirstText), "Index page"); // F1 in the index: nothing
    EXPECT_EQ(m_shots[3], m_shots[2]);
    EXPECT_EQ(m_shots[4], m_shots[1]); // back in topic 1, where it was
    EXPECT_EQ(screenText(), before);
}

TEST_F(HelpWindowTest, F1InTheIndexDoesNotNest) {
    pushKeys({kbF1, kbEsc});
    run(0);
    // One Esc closed the only window: both keys were read by it.
    EXPECT_EQ(m_shots.size(), 2u);
    EXPECT_EQ(m_shots[1], m_shots[0]);
}

TEST_F(HelpWindowTest, MouseInTheOuterThirdsScrollsByLinesOrPages) {
    const int lowerRow = kLastText - 1, upperRow = kFirstText + 1, middleRow = 11;
    // Each press is followed by its release, which ends the repetition after
    // one step.
    screen().pushPress(40, lowerRow);
    screen().pushRelease(40, lowerRow);
    screen().pushPress(40, lowerRow, CConsole::TEvent::RightButton);
    screen().pushRelease(40, lowerRow, CConsole::TEvent::RightButton);
    screen().pushPress(40, middleRow);
    screen().pushRelease(40, middleRow);
    screen().pushPress(40, upperRow);
    screen().pushRelease(40, upperRow);
    screen().pushWheel(40, middleRow, 1);
    pushKey(kbEsc);
    run(1);
    // Shots: 0 start, 1 after the left press, 2 its release, 3 right press,
    // 4 release, 5 middle press, 6 release, 7 upper press, 8 release,
    // 9 after the wheel.
    ASSERT_EQ(m_shots.size(), 10u);
    EXPECT_EQ(textAt(1, kFirstText), "Panels line 2");
    EXPECT_EQ(textAt(3, kFirstText), "Panels line 20");
    EXPECT_EQ(textAt(5, kFirstText), "Panels line 20");
    EXPECT_EQ(textAt(7, kFirstText), "Panels line 19");
    EXPECT_EQ(textAt(9, kFirstText), "Panels line 22");
}

TEST_F(HelpWindowTest, ShowHelpWithoutHelpTextSaysSo) {
    Help::file().unload();
    pushKey(kbEsc);
    Help::showHelp(1);
    ASSERT_EQ(m_shots.size(), 1u);
    EXPECT_NE(m_shots[0].find("Help not loaded"), std::string::npos) << m_shots[0];
}

TEST_F(HelpWindowTest, ShowHelpUsesTheLoadedText) {
    ASSERT_EQ(Help::loadHelp(), 0) << "the built help file";
    pushKey(kbEsc);
    Help::showHelp(2);
    ASSERT_EQ(m_shots.size(), 1u);
    EXPECT_NE(m_shots[0].find("Internal Viewer"), std::string::npos);
    Help::file().unload();
}

TEST_F(HelpWindowTest, HeldButtonKeepsScrollingUntilTheEnd) {
    settings().ScrollDelay = 1;
    // No release comes: the window scrolls line by line to the last page and
    // stops there. Esc is queued only when the window asks for a key again.
    console().setClockRefresh([this] {
        m_shots.push_back(screenText());
        if (!console().keyAvailable()) pushKey(kbEsc);
    });
    screen().pushPress(40, kLastText);
    run(1);
    settings().ScrollDelay = 0;
    ASSERT_EQ(m_shots.size(), 2u);
    EXPECT_EQ(textAt(1, kFirstText), "Panels line 23");
    EXPECT_EQ(marks(1), "▲║");
}
