/*
 * Converts between time_t and the packed local date and time of entries.
 */
#include "panels/DosDateTime.h"

DosDateTime DosDateTime::fromParts(int year, int month, int day, int hour, int minute, int second) {
    DosDateTime packed;
    // For example, 2024-03-15 packs to (44 << 9) | (3 << 5) | 15 = 22639.
    packed.date = uint16_t((((year - 1980) & 0x7F) << 9) | ((month & 15) << 5) | (day & 31));
    // Seconds are halved, so 59 s reads back as 58.
    packed.time = uint16_t(((hour & 31) << 11) | ((minute & 63) << 5) | ((second / 2) & 31));
    return packed;
}

DosDateTime DosDateTime::fromTime(time_t when) {
    struct tm local {};
    if (!localtime_r(&when, &local)) return DosDateTime();
    return fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min, local.tm_sec);
}

time_t DosDateTime::toTime(bool atMidnight) const {
    struct tm local {};
    local.tm_year = year() - 1900;
    local.tm_mon = month() - 1;
    local.tm_mday = day();
    if (!atMidnight) {
        local.tm_hour = hour();
        local.tm_min = minute();
        local.tm_sec = second();
    }
    // Lets mktime decide daylight saving time for the date.
    local.tm_isdst = -1;
    return mktime(&local);
}
