#pragma once

#include "foundation/Westring.h"

#include <cstdint>
#include <memory>
#include <vector>

class HelpFile;
class Win;
struct MouseEvent;

// The framed, scrollable window that shows one help topic: 74 columns wide,
// (screen rows - 5) tall, centred, with " Help " and " Varnel " in the top
// border and " Esc to Exit " in the bottom one. Scroll marks in the right
// frame column tell whether text lies above (U+25B2 on the first text row)
// or below (U+25BC on the last); otherwise the frame shows there.
//
// Keys: Esc closes; F1 opens the help index (topic 0) in a nested window
// unless this window shows the index; Home, End, Up, Down, PgUp, PgDn
// scroll. Holding a mouse button in the upper or lower third of the text
// keeps scrolling (by pages with the right button, by lines otherwise) until
// the button is released or a key waits; the wheel scrolls three lines.
//
// Runs on the application thread; the screen under the window comes back
// when it closes.
class HelpWindow {
public:
    static constexpr int kWidth = 74;
    static constexpr int kTextWidth = kWidth - 2;
    static constexpr int kWheelLines = 3;

    // The help text to show topic `topic` of.
    HelpWindow(const HelpFile& help, unsigned topic);
    ~HelpWindow();
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    // Shows the window and runs it until Esc.
    void run();

    // The lines shown when the file has neither the topic nor a last record.
    static std::vector<Westring> missingTopicLines();

private:
    void open();
    void drawBorderTexts();
    void drawAll();
    void drawLine(int row);
    void drawScrollMarks();
    bool handleKey(uint32_t key);
    void handleMouse(const MouseEvent& mouse);
    void repeatScroll(int direction, bool byPages);
    bool waitForEvent(int milliseconds) const;

    // Scrolling; each returns false when the view could not move.
    bool lineUp();
    bool lineDown();
    bool pageUp();
    bool pageDown();
    void goTo(int top);
    int lastTop() const;

    const HelpFile& m_help;
    unsigned m_topic;
    std::vector<Westring> m_lines;
    std::unique_ptr<Win> m_win;
    int m_visible = 0;
    int m_top = 0;
    uint8_t m_textAttribute = 0;
    uint8_t m_frameAttribute = 0;
};
