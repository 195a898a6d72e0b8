/*
 * Converts between the 1601-based tick count and Unix times, packed archive dates and local text.
 */
#include "foundation/FileTime.h"

FileTime FileTime::fromUnix(time_t seconds, long nanoseconds) {
    // One tick is 100 ns: 1 s and 550 ns give UnixEpoch + 10000000 + 5.
    return FileTime(UnixEpoch + static_cast<int64_t>(seconds) * TicksPerSecond + nanoseconds / 100);
}

FileTime FileTime::fromPackedDateTime(uint16_t date, uint16_t time) {
    tm parts{};
    // The stored year counts from 1980 while tm_year counts from 1900, hence +80.
    parts.tm_year = (date >> 9) + 80;
    // The stored month is 1 to 12, tm_mon 0 to 11.
    parts.tm_mon = ((date >> 5) & 15) - 1;
    parts.tm_mday = date & 31;
    parts.tm_hour = time >> 11;
    parts.tm_min = (time >> 5) & 63;
    // Seconds are stored halved: 29 means 58.
    parts.tm_sec = (time & 31) * 2;
    // -1 lets mktime decide whether daylight saving applies.
    parts.tm_isdst = -1;
    return fromUnix(mktime(&parts));
}

timespec FileTime::toTimespec() const {
    int64_t sinceEpoch = m_ticks - UnixEpoch;
    int64_t seconds = sinceEpoch / TicksPerSecond;
    int64_t rest = sinceEpoch % TicksPerSecond;
    // Round towards minus infinity so times before 1970 keep a positive
    // fraction.
    if (rest < 0) {
        rest += TicksPerSecond;
        --seconds;
    }
    timespec result;
    result.tv_sec = static_cast<time_t>(seconds);
    result.tv_nsec = static_cast<long>(rest * 100);
    return result;
}

Estring FileTime::format(bool withFraction) const {
    timespec time = toTimespec();
    tm parts{};
    localtime_r(&time.tv_sec, &parts);
    Estring text =
        Estring::format("%04d-%02d-%02d %2d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                        parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    if (withFraction) text += Estring::format(".%09ld", time.tv_nsec);
    return text;
}
