#pragma once

#include "console/Cell.h"
#include "console/ConsoleWindow.h"
#include "foundation/Estring.h"
#include "foundation/Westring.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CConsole;

// A window that shows nothing on any screen: it counts paints, keeps an image
// of what a real window would show (the cells as of their last paint or pixel
// copy), keeps a clipboard string and records titles, icons and beeps. Used
// by the tests and by whole-program runs without a display.
//
// It never blocks. It also guards the key reader: when the code under test
// waits for input and the queue stays empty for starvationLimitMs in all, the
// failure handler is told once and the reader gets the starvation keys (Esc
// by default, over and over) so that the code unwinds instead of hanging.
//
// Threads: the console calls it on the application thread; the recorded
// values may be read from any thread.
class HeadlessWindow : public ConsoleWindow {
public:
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 16;
    static constexpr int kDefaultStarvationLimitMs = 3000;
    // Reads past this many starvations end the process: something loops
    // reading keys and never stops.
    static constexpr int kStarvationAbortCount = 100000;

    // Does not attach itself: hand it to console.setWindow().
    explicit HeadlessWindow(CConsole& console);
    ~HeadlessWindow() override;

    // ConsoleWindow
    void paint(int x, int y, int width, int height) override;
    void copyPixels(int x, int y, int width, int height, int destX, int destY) override;
    void gridResized() override;
    void setTitle(const Westring& title) override;
    void setIcons(const std::vector<Estring>& files) override;
    void beep() override;
    void copyToClipboard(const Westring& text) override;
    Westring pasteFromClipboard() override;

    // What was painted.
    int paintCount() const;
    long paintedCellCount() const;
    int copyCount() const;
    int resizeCount() const;
    void resetCounts();
    // The cell the window shows at (x, y): blank outside the grid.
    Cell shownCell(int x, int y) const;
    // True when every shown cell equals the console's grid.
    bool showsGrid() const;

    Westring title() const;
    std::vector<Estring> icons() const;
    int beepCount() const;
    Westring clipboard() const;
    void setClipboard(const Westring& text);

    // Starvation guard.
    void setStarvationLimit(int milliseconds);
    void setFailureHandler(std::function<void(const std::string&)> handler);
    void setStarvationKeys(std::vector<uint32_t> keys);
    int starvationCount() const;

    // The grid as UTF-8 lines without trailing spaces, for failure messages.
    std::string screenDump() const;

private:
    uint32_t starved();
    void installGuard();

    CConsole& m_console;
    mutable std::mutex m_mutex;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<Cell> m_shown;
    int m_paints = 0;
    long m_paintedCells = 0;
    int m_copies = 0;
    int m_resizes = 0;
    Westring m_title;
    std::vector<Estring> m_icons;
    int m_beeps = 0;
    Westring m_clipboard;

    int m_starvationLimitMs = kDefaultStarvationLimitMs;
    std::function<void(const std::string&)> m_failureHandler;
    std::vector<uint32_t> m_starvationKeys;
    int m_starvations = 0;
};
