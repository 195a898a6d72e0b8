/*
 * Tests FileTime, which stores a time as a count of ticks and converts it to and from POSIX
 * seconds and nanoseconds, packed date and time words, and display text. Formatting uses local
 * time, so those tests run under UtcZone to get fixed text.
 */
#include "foundation/FileTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Runs the body with the time zone set to UTC and restores it after.
struct UtcZone {
    std::string old;
    bool had;
    UtcZone() {
        const char* tz = getenv("TZ");
        // had records whether TZ was set at all, so the destructor can remove it again rather than
        // set it to some value.
        had = tz != nullptr;
        if (had) old = tz;
        setenv("TZ", "UTC", 1);
        // tzset makes the C library read TZ again; without it the change would not take effect.
        tzset();
    }
    ~UtcZone() {
        if (had)
            setenv("TZ", old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

} // namespace

TEST(FileTime, ConvertsFromAndToPosixTime) {
    EXPECT_EQ(FileTime::fromUnix(0).ticks(), 116444736000000000LL);
    FileTime t = FileTime::fromUnix(1700000000, 987654321);
    // One second is 10000000 ticks, so 1700000000 s adds 17000000000000000, and 987654321 ns
    // becomes 9876543 ticks with the last two digits dropped.
    EXPECT_EQ(t.ticks(), 116444736000000000LL + 17000000000000000LL + 9876543);
    timespec back = t.toTimespec();
    EXPECT_EQ(back.tv_sec, 1700000000);
    // The dropped digits do not come back: 987654321 ns returns as 987654300.
    EXPECT_EQ(back.tv_nsec, 987654300);
    timespec before = FileTime::fromUnix(-1, 500000000).toTimespec();
    EXPECT_EQ(before.tv_sec, -1);
    // A time before the epoch keeps tv_nsec non-negative: one second before it, plus half a
    // second.
    EXPECT_EQ(before.tv_nsec, 500000000);
}

TEST(FileTime, FormatsForDisplay) {
    UtcZone utc;
    EXPECT_STREQ(FileTime::fromUnix(1700000000, 5).format().c_str(), "2023-11-14 22:13:20");
    // Hours below ten are padded with a space rather than a zero, and format(true) adds nine
    // fraction digits.
    EXPECT_STREQ(FileTime::fromUnix(946688461, 120000000).format(true).c_str(),
                 "2000-01-01  1:01:01.120000000");
}

TEST(FileTime, PackedDateAndTime) {
    UtcZone utc;
    // 2021-03-04 05:06:08
    uint16_t date = (41 << 9) | (3 << 5) | 4;
    // The low five bits hold half the seconds, so the value 4 shows as 08.
    uint16_t time = (5 << 11) | (6 << 5) | 4;
    EXPECT_STREQ(FileTime::fromPackedDateTime(date, time).format().c_str(), "2021-03-04  5:06:08");
}
