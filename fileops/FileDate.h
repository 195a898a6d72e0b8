#pragma once

#include <ctime>

// A modification date and time as the date dialog edits it, in local time.
struct FileDate {
    int year = 1980, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    static FileDate fromTime(time_t when);
    // 1980 to 2099, a real day of the month (February has 29 days in years
    // divisible by 4), hour below 24, minute and second below 60.
    bool valid() const;
    // The local time, seconds rounded down to even as the packed form keeps
    // them; -1 when the time does not exist.
    time_t toTime() const;

    static int daysInMonth(int month, int year);
    // 12-hour input: 12 AM is 0, 1 PM to 11 PM add 12.
    static int hourFrom12(int hour, bool pm);
};
