/*
 * Converts between time_t and the local date and time fields that the date dialog edits, checks
 * those fields against their ranges, and turns 12-hour input into 24-hour hours.
 */
#include "fileops/FileDate.h"

FileDate FileDate::fromTime(time_t when) {
    struct tm local = {};
    localtime_r(&when, &local);
    FileDate date;
    date.year = local.tm_year + 1900;
    date.month = local.tm_mon + 1;
    date.day = local.tm_mday;
    date.hour = local.tm_hour;
    date.minute = local.tm_min;
    date.second = local.tm_sec;
    return date;
}

int FileDate::daysInMonth(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // Treats every fourth year as a leap year. Within the 1980 to 2099 range that valid accepts,
    // this matches the calendar, since 2000 is a leap year.
    return month == 2 && year % 4 == 0 ? 29 : days[month - 1];
}

bool FileDate::valid() const {
    return year >= 1980 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(month, year) && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60;
}

time_t FileDate::toTime() const {
    struct tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // Clearing the low bit rounds odd seconds down: 59 becomes 58.
    local.tm_sec = second & ~1;
    // A tm_isdst of -1 lets mktime decide whether daylight saving applies on that date.
    local.tm_isdst = -1;
    return mktime(&local);
}

int FileDate::hourFrom12(int hour, bool pm) {
    // 12 AM becomes 0 and other AM hours stay as they are; 12 PM stays 12 and 3 PM becomes 15.
    // Hours outside 1 to 12 pass through unchanged.
    if (!pm) return hour == 12 ? 0 : hour;
    return hour >= 1 && hour <= 11 ? hour + 12 : hour;
}
