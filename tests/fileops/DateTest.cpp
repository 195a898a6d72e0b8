/*
 * Checks that FileDate accepts only real calendar dates from 1980 through 2099 with in-range time
 * fields and converts 12-hour hours, then drives DateCommand through queued keystrokes. Each
 * command test starts from file(), which fixes the file's access and modification times, so a
 * refused date shows as an unchanged st_mtime. Typed seconds come back rounded down to even: 45 is
 * stored as 44 and 21 as 20. The fixture sets TZ to UTC, so the expected epoch values are UTC.
 */
#include "fileops/DateCommand.h"
#include "fileops/FileDate.h"
#include "tests/fileops/FileOpsFixture.h"

using namespace fileopstest;

namespace {

// A failed stat leaves the zero-filled struct, so a missing file reads as time 0.
struct stat statusOf(const std::string& path) {
    struct stat status = {};
    stat(path.c_str(), &status);
    return status;
}

// The table covers the leap-year rule, month lengths, the 1980 to 2099 bounds and each time field
// one past its maximum.
TEST(FileDate, Validation) {
    struct Case {
        FileDate date;
        bool valid;
    } cases[] = {
        {{2023, 2, 29, 0, 0, 0}, false}, {{2024, 2, 29, 0, 0, 0}, true},
        {{2024, 2, 30, 0, 0, 0}, false}, {{1979, 12, 31, 23, 59, 59}, false},
        {{1980, 1, 1, 0, 0, 0}, true},   {{2099, 12, 31, 23, 59, 59}, true},
        {{2100, 1, 1, 0, 0, 0}, false},  {{2024, 4, 31, 0, 0, 0}, false},
        {{2024, 13, 1, 0, 0, 0}, false}, {{2024, 1, 0, 0, 0, 0}, false},
        {{2024, 1, 1, 24, 0, 0}, false}, {{2024, 1, 1, 0, 60, 0}, false},
        {{2024, 1, 1, 0, 0, 60}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
                     std::to_string(c.date.day) + " " + std::to_string(c.date.hour) + ":" +
                     std::to_string(c.date.minute) + ":" + std::to_string(c.date.second));
        EXPECT_EQ(c.date.valid(), c.valid);
    }
    // (hour, pm) maps to 24-hour time: 12 AM gives 0, 11 AM gives 11, 12 PM gives 12 and 1 PM
    // gives 13.
    EXPECT_EQ(FileDate::hourFrom12(12, false), 0);
    EXPECT_EQ(FileDate::hourFrom12(11, false), 11);
    EXPECT_EQ(FileDate::hourFrom12(12, true), 12);
    EXPECT_EQ(FileDate::hourFrom12(1, true), 13);
}

class DateTest : public FileOpsTest {
protected:
    // Access time 1000000000 and modification time 1100000000 let each test tell which timestamp
    // the command changed.
    std::string file() {
        const std::string path = dir.write("src/a", "x");
        struct timespec times[2] = {{1000000000, 0}, {1100000000, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
        read(left, source);
        cursorOn(left, "a");
        return path;
    }
    // Day, month and year (this locale's order), then hour, minute, second.
    void type(const char* const (&fields)[6]) {
        // A Tab after each field moves input to the next field.
        for (const char* field : fields) {
            pushText(field);
            pushKey(kbTab);
        }
    }
};

TEST_F(DateTest, TheTwentyNinthOfFebruaryNeedsALeapYear) {
    settings().TimeMode = 24;
    const std::string path = file();
    type({"29", "02", "2023", "10", "30", "45"});
    // The first Enter submits the date. The keys after it answer the error and leave the dialog,
    // which the unchanged mtime below confirms.
    pushKeys({kbEnter, kbEnter, kbEsc});
    DateCommand::run(left);
    EXPECT_TRUE(seen("Invalid date"));
    EXPECT_EQ(statusOf(path).st_mtime, 1100000000);

    // Clearing screens makes the next checks see only the second run.
    screens.clear();
    type({"29", "02", "2024", "10", "30", "45"});
    pushKey(kbEnter);
    DateCommand::run(left);
    EXPECT_FALSE(seen("Invalid date"));
    EXPECT_EQ(statusOf(path).st_mtime, 1709202644); // 2024-02-29 10:30:44 UTC
    // The access time stays at 1000000000, so only the modification time is set.
    EXPECT_EQ(statusOf(path).st_atime, 1000000000);
    EXPECT_TRUE(seen("Change date of"));
}

TEST_F(DateTest, TheYear1979IsRefused) {
    settings().TimeMode = 24;
    const std::string path = file();
    type({"01", "01", "1979", "00", "00", "00"});
    pushKeys({kbEnter, kbEnter, kbEsc});
    DateCommand::run(left);
    EXPECT_TRUE(seen("Invalid date"));
    EXPECT_EQ(statusOf(path).st_mtime, 1100000000);
}

TEST_F(DateTest, TwelveHourInputWithTaggedFiles) {
    settings().TimeMode = 12;
    dir.write("src/b", "x");
    const std::string a = file();
    read(left, source);
    tag(left, {"a", "b"});
    // 12 AM is midnight.
    type({"05", "03", "2024", "12", "07", "21"});
    // Alt+A selects AM. With two tagged entries, both get the date and the message counts them.
    pushKeys({kbAlt('a'), kbEnter});
    DateCommand::run(left);
    EXPECT_EQ(statusOf(a).st_mtime, 1709597240); // 2024-03-05 00:07:20 UTC
    EXPECT_EQ(statusOf(source + "/b").st_mtime, 1709597240);
    EXPECT_TRUE(seen("2 files"));
}

TEST_F(DateTest, PmAddsTwelveHours) {
    settings().TimeMode = 12;
    const std::string path = file();
    type({"05", "03", "2024", "02", "07", "20"});
    // Alt+P selects PM, so hour 02 becomes 14.
    pushKeys({kbAlt('p'), kbEnter});
    DateCommand::run(left);
    EXPECT_EQ(statusOf(path).st_mtime, 1709647640); // 14:07:20
}

TEST_F(DateTest, NowTakesTheCurrentTime) {
    const std::string path = file();
    const time_t before = std::time(nullptr);
    // The 'n' key takes the current time instead of typed fields.
    pushKeys({'n', kbEnter});
    DateCommand::run(left);
    const time_t after = std::time(nullptr);
    // Rounding the seconds down to even can land one second before `before`.
    EXPECT_GE(statusOf(path).st_mtime, before - 1); // seconds are kept even
    EXPECT_LE(statusOf(path).st_mtime, after);
}

} // namespace
