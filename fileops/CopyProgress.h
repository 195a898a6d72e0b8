#pragma once

#include "console/Win.h"
#include "foundation/Westring.h"

#include <cstdint>
#include <memory>

// The progress record of one copy or move command and its window: bytes
// done out of the total, the start time, and a box with the operation, the
// source and destination paths, "(i of n)", a bar and the time line with
// bytes per second and the time left. One record spans the whole command;
// the window is reused while it is wide enough and made anew when not.
//
// Application thread only. Drawing happens only when a line's text changes,
// so updating after every block costs little.
class CopyProgress {
public:
    enum Operation { kCopying, kMoving };
    using Clock = double (*)();
    // The time line follows the bar at most this often (seconds).
    static constexpr double kTimeLineInterval = 0.25;

    // Time comes from `clock` (seconds; tests pass their own).
    explicit CopyProgress(Clock clock = now) : m_clock(clock) {}
    ~CopyProgress();
    CopyProgress(const CopyProgress&) = delete;
    CopyProgress& operator=(const CopyProgress&) = delete;

    uint64_t done() const { return m_done; }
    uint64_t total() const { return m_total; }
    // Sets the total and takes the start time.
    void start(uint64_t total);
    // Shows the window for one entry (index from 1 of count).
    void show(Operation operation, const Westring& source, const Westring& destination, int index,
              int count);
    // Adds copied bytes and redraws the bar and the time line as needed.
    void add(uint64_t bytes);
    // Takes back the bytes of a copy that failed (it will be tried again or
    // left out).
    void takeBack(uint64_t bytes);
    void close();
    bool shown() const { return m_window != nullptr; }
    Win* window() const { return m_window.get(); }

    // "Time: m:ss  BPS: rate  ETA: m:ss", or empty when nothing can be said
    // yet (no time passed or nothing done).
    static Westring timeLine(double elapsedSeconds, uint64_t done, uint64_t total);
    // Full cells of a bar `width` cells wide.
    static int barCells(int width, uint64_t done, uint64_t total);
    // Seconds of a monotonic clock.
    static double now();

private:
    void ensureWindow(int width);
    bool drawBar();
    void drawTimeLine(bool barMoved);
    void writeLine(int row, const Westring& text);

    Clock m_clock;
    uint64_t m_done = 0;
    uint64_t m_total = 0;
    double m_startTime = 0;
    std::unique_ptr<Win> m_window;
    int m_width = 0;       // outer width of the window
    int m_lastFilled = -1; // bar cells drawn, -1 none
    int m_lastBarWidth = -1;
    long m_lastSecond = -1;
    double m_lastTimeLineAt = 0; // elapsed seconds at the last time line
    Westring m_lastTimeLine;
    Westring m_lines[5]; // rows 0-4 as drawn
};
