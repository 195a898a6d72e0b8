/*
 * Shows the local time in a one-row window ending two cells before the right edge of the top row,
 * sized for the TimeMode format. draw rewrites the window only when the text changed, unless it is
 * forced. After hide, refresh and redraw do nothing.
 */
#include "app/Clock.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "console/Win.h"
#include "shell/Settings.h"

#include <cstdio>

Clock::Clock() = default;
Clock::~Clock() = default;

Westring Clock::format(const std::tm& time, int timeMode) {
    char text[16];
    if (timeMode == 24) {
        std::snprintf(text, sizeof text, "%02d:%02d", time.tm_hour, time.tm_min);
    } else {
        // In 12-hour mode, hour 0 shows as 12; for example 13:05 gives " 1:05p".
        int hour = time.tm_hour % 12;
        std::snprintf(text, sizeof text, "%2d:%02d%c", hour == 0 ? 12 : hour, time.tm_min,
                      time.tm_hour < 12 ? 'a' : 'p');
    }
    return Westring::fromLatin1(text);
}

void Clock::show(CConsole& console) {
    m_window.reset();
    int width = this->width(settings().TimeMode);
    int right = console.columns() - 2;
    // For example, with 80 columns in 24-hour mode, right is 78 and width is 5, so the window
    // covers columns 74 to 78.
    m_window = std::make_unique<Win>(right - width + 1, 0, right, 0, colours[ccClock]);
    m_shown = Westring();
    draw(true);
}

void Clock::hide() {
    m_window.reset();
}

void Clock::refresh() {
    draw(false);
}

void Clock::redraw() {
    draw(true);
}

void Clock::draw(bool force) {
    if (!m_window) return;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Westring text = format(local, settings().TimeMode);
    if (!force && text.sameAs(m_shown)) return;
    m_shown = text;
    m_window->writeText(0, 0, text, colours[ccClock]);
}
