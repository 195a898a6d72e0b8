#pragma once

#include "console/CConsole.h"
#include "console/HeadlessWindow.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace test {

// A console of a given size on a HeadlessWindow, made the current console
// for its lifetime (the previous one comes back afterwards). Starts from the
// program's defaults: default colours, shadows on, break flag off, no
// modifiers held. Running out of scripted input while the code waits for a
// key fails the running test and feeds Esc so the code unwinds.
//
// All coordinates are cells; rectangles are given by inclusive corners.
class HeadlessScreen {
public:
    explicit HeadlessScreen(int columns = 80, int rows = 25);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    CConsole& console() { return *m_console; }
    HeadlessWindow& window() { return *m_window; }

    // The rectangle as text: UTF-8 lines joined by '\n', no final newline.
    // Cell marks are left out: a two-cell character shows once.
    std::string text(int x1, int y1, int x2, int y2) const;
    // One row, or the whole screen.
    std::string row(int y) const { return text(0, y, m_console->columns() - 1, y); }
    std::string text() const { return text(0, 0, m_console->columns() - 1, m_console->rows() - 1); }
    // The rectangle's attributes: two upper-case hex digits per cell
    // (background, foreground), cells separated by a space, rows by '\n'.
    std::string attrs(int x1, int y1, int x2, int y2) const;

    // Queues keys as the window side would (through the terminal when one
    // is attached).
    void pushKey(uint32_t code, uint32_t state = 0, uint32_t hardwareKey = 0);
    void pushKeys(std::initializer_list<uint32_t> codes);
    // Each character of UTF-8 text as typed text (input-method style).
    void pushText(const std::string& utf8);
    // A Shift/Ctrl/Alt key going down or up: the modifier state after it.
    void pushModifiers(uint32_t state);

    // Pointer events at a cell. Buttons: CConsole::TEvent::LeftButton etc.
    void pushPress(int column, int row, int button = CConsole::TEvent::LeftButton,
                   uint32_t state = 0);
    void pushRelease(int column, int row, int button = CConsole::TEvent::LeftButton,
                     uint32_t state = 0);
    // A press and its release.
    void pushClick(int column, int row, int button = CConsole::TEvent::LeftButton,
                   uint32_t state = 0);
    void pushDoubleClick(int column, int row, int button = CConsole::TEvent::LeftButton,
                         uint32_t state = 0);
    // Motion with a button held (0: none).
    void pushDrag(int column, int row, int button = CConsole::TEvent::LeftButton,
                  uint32_t state = 0);
    // direction -1 up, +1 down.
    void pushWheel(int column, int row, int direction, uint32_t state = 0);

private:
    std::unique_ptr<CConsole> m_console;
    HeadlessWindow* m_window; // owned by m_console
    CConsole* m_previous;
};

// A raw-string screen picture without the newline that follows R"( :
//   EXPECT_EQ(screen.text(0, 0, 9, 1), picture(R"(
//   Hello
//   World)"));
std::string picture(const char* text);

// Screen text without the blanks that end each row.
std::string withoutTrailingBlanks(const std::string& text);

} // namespace test
