#pragma once

#include "foundation/Estring.h"

#include <cstdint>
#include <ctime>

// The file time shared by every part of the program: a count of
// 100-nanosecond intervals since 1601-01-01 00:00 UTC, wide enough for any
// date a file system reports and comparable as a plain number.
class FileTime {
public:
    // 1970-01-01 in file time units.
    static constexpr int64_t UnixEpoch = 116444736000000000LL;
    static constexpr int64_t TicksPerSecond = 10000000LL;

    FileTime() = default;
    explicit FileTime(int64_t ticks) : m_ticks(ticks) {}

    static FileTime fromUnix(time_t seconds, long nanoseconds = 0);
    static FileTime fromTimespec(const timespec& time) {
        return fromUnix(time.tv_sec, time.tv_nsec);
    }
    // A packed date and time pair as archives store it, in local time: date
    // bits 15-9 year - 1980, 8-5 month, 4-0 day; time bits 15-11 hours,
    // 10-5 minutes, 4-0 seconds / 2.
    static FileTime fromPackedDateTime(uint16_t date, uint16_t time);

    int64_t ticks() const { return m_ticks; }
    timespec toTimespec() const;
    time_t toUnixSeconds() const { return toTimespec().tv_sec; }

    // "YYYY-MM-DD hh:mm:ss" in local time, the hour padded with a space,
    // followed by ".nnnnnnnnn" when withFraction is set.
    Estring format(bool withFraction = false) const;

    bool operator==(FileTime other) const { return m_ticks == other.m_ticks; }
    bool operator!=(FileTime other) const { return m_ticks != other.m_ticks; }
    bool operator<(FileTime other) const { return m_ticks < other.m_ticks; }
    bool operator>(FileTime other) const { return m_ticks > other.m_ticks; }

private:
    int64_t m_ticks = 0;
};
