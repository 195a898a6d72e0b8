#pragma once

#include <cstdint>
#include <ctime>

// The packed date and time of entries, in local time:
// time bits 0-4 seconds/2, 5-10 minutes, 11-15 hours;
// date bits 0-4 day, 5-8 month (1-12), 9-15 years since 1980.
// Only 1980..2107 fit; other years keep the low 7 bits of (year - 1980), so
// an older file wraps around rather than failing.
struct DosDateTime {
    uint16_t date = 0;
    uint16_t time = 0;

    static DosDateTime fromTime(time_t when);
    static DosDateTime fromParts(int year, int month, int day, int hour, int minute, int second);

    int year() const { return 1980 + (date >> 9); }
    int month() const { return (date >> 5) & 15; }
    int day() const { return date & 31; }
    int hour() const { return time >> 11; }
    int minute() const { return (time >> 5) & 63; }
    int second() const { return (time & 31) * 2; }
    // Local time_t of the packed value (midnight when `atMidnight`).
    time_t toTime(bool atMidnight = false) const;
};
