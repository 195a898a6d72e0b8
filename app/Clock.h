#pragma once

#include "foundation/Westring.h"

#include <ctime>
#include <memory>

class CConsole;
class Win;

// The clock in the right end of the top row (the "Clock" setting): hours and
// minutes in the "TimeMode" format, redrawn by the key reader once a second
// while the main loop waits. Application thread.
class Clock {
public:
    // "hh:mm" for 24 hours, "hh:mmp" / " h:mma" for 12 hours.
    static Westring format(const std::tm& time, int timeMode);
    static int width(int timeMode) { return timeMode == 24 ? 5 : 6; }

    Clock();
    ~Clock();

    bool shown() const { return m_window != nullptr; }
    // Creates the clock's window (restoring the screen under the old one
    // first) and draws the time.
    void show(CConsole& console);
    // Removes the window; the screen under it comes back.
    void hide();
    // Draws the current time when shown; cheap when the minute is unchanged.
    void refresh();
    // Draws again even when nothing changed (after the panels repainted
    // the top row).
    void redraw();

private:
    void draw(bool force);

    std::unique_ptr<Win> m_window;
    Westring m_shown;
};
