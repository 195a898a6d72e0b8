/*
 * Tests the directory entry record, the read-only rule and the packed DOS-style date and time.
 * Entries made by entry::create keep their name inline and start with reserved set to -1 and the
 * file sort class, and clone copies the name and other fields into a new entry. The read-only
 * cases come from a table of mode bits, owner and group checked against a caller's uid and gid.
 * DosDateTime is built both from separate parts and from a time_t through local time, with TZ
 * forced to UTC so the expected fields hold on any machine.
 */
#include "panels/Entry.h"
#include "panels/DosDateTime.h"
#include "panels/EntryStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(Entry, NameLivesInlineAndCloneCopiesIt) {
    entry* e = entry::create(L"report.txt");
    EXPECT_STREQ(e->name(), L"report.txt");
    EXPECT_EQ(e->reserved, -1);
    EXPECT_EQ(e->sortClass, kClassFile);
    e->size = 42;
    entry* copy = entry::clone(*e);
    EXPECT_STREQ(copy->name(), L"report.txt");
    EXPECT_EQ(copy->size, 42u);
    EntryStore store; // owns and frees both
    store.append(e);
    store.append(copy);
    EXPECT_EQ(store.count(), 2);
}

TEST(Entry, ParentIsOnlyDotDot) {
    entry* parent = entry::create(L"..");
    entry* dots = entry::create(L"...");
    entry* dot = entry::create(L".");
    EXPECT_TRUE(parent->isParent());
    EXPECT_FALSE(dots->isParent());
    EXPECT_FALSE(dot->isParent());
    // These entries never went into an EntryStore, so the test frees them itself.
    delete parent;
    delete dots;
    delete dot;
}

TEST(Entry, ReadOnlyRule) {
    struct Case {
        unsigned mode, owner, group, uid, gid;
        bool readOnly;
    } cases[] = {
        {0644, 1000, 100, 1000, 100, false}, // owner may write
        {0644, 1000, 100, 1001, 100, true},  // not the owner, group has no write bit
        {0664, 1000, 100, 1001, 100, false}, // group write, same group
        {0664, 1000, 100, 1001, 200, true},  // group write, other group
        {0602, 1000, 100, 1001, 200, false}, // others may write
        {0444, 1000, 100, 1000, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode << " uid " << std::dec << c.uid);
        EXPECT_EQ(entryIsReadOnly(c.mode, c.owner, c.group, c.uid, c.gid), c.readOnly);
    }
}

TEST(DosDateTime, PacksFieldsAndWrapsYearsOutsideRange) {
    DosDateTime t = DosDateTime::fromParts(2024, 3, 5, 14, 7, 21);
    EXPECT_EQ(t.date, ((2024 - 1980) << 9) | (3 << 5) | 5);
    // The time field holds seconds halved: 21 becomes 10 here, so second() gives 20 and the odd
    // second is lost.
    EXPECT_EQ(t.time, (14 << 11) | (7 << 5) | 10);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.second(), 20);
    DosDateTime old = DosDateTime::fromParts(1975, 1, 1, 0, 0, 0);
    EXPECT_EQ(old.date >> 9, (1975 - 1980) & 0x7F); // 123: wrapped, not refused
    // 2107 is 1980 + 127, the largest year the 7-bit year field holds, so it round-trips
    // unchanged.
    DosDateTime last = DosDateTime::fromParts(2107, 12, 31, 23, 59, 58);
    EXPECT_EQ(last.year(), 2107);
}

TEST(DosDateTime, ConvertsThroughLocalTime) {
    // With TZ set to UTC and tzset called, local time equals UTC and the timestamp maps to the
    // commented fields on every host.
    setenv("TZ", "UTC", 1);
    tzset();
    DosDateTime t = DosDateTime::fromTime(1709647640); // 2024-03-05 14:07:20 UTC
    EXPECT_EQ(t.day(), 5);
    EXPECT_EQ(t.month(), 3);
    EXPECT_EQ(t.hour(), 14);
    EXPECT_EQ(t.minute(), 7);
    EXPECT_EQ(t.toTime(), 1709647640);
}
