// The watch that tells a panel its directory or archive file changed: by
// inotify on local file systems, by polling the modification time on
// network ones (forced here through the network seam).
#include "panels/DirWatch.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace test {
namespace {

using Clock = std::chrono::steady_clock;

bool alwaysNetwork(const char*) {
    return true;
}

// Runs each test once watched through inotify and once polled.
class DirWatchTest : public ::testing::TestWithParam<bool> {
protected:
    DirWatchTest() {
        if (GetParam()) {
            DirWatch::countsAsNetwork = alwaysNetwork;
            DirWatch::pollMs = 20;
        }
        m_path = Westring::fromUtf8(m_dir.mkdir("watched").c_str());
    }
    ~DirWatchTest() override {
        DirWatch::countsAsNetwork = nullptr;
        DirWatch::pollMs = DirWatch::kPollMs;
    }

    // Starts watching and waits until the watch is in place; a change that
    // the start reports (the directory was just made) is taken.
    void settle(const Westring& path, DirWatch::Kind kind = DirWatch::kDirectory) {
        m_watch.changed(path, kind);
        for (int i = 0; i < 1000 && m_watch.method() == DirWatch::kDeciding; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(m_watch.method(), GetParam() ? DirWatch::kPoll : DirWatch::kNotify);
        m_watch.changed(path, kind);
    }
    // Asks until the watch tells something (five seconds at most).
    DirWatch::Change next(const Westring& path, DirWatch::Kind kind = DirWatch::kDirectory) {
        for (int i = 0; i < 1000; ++i) {
            DirWatch::Change change = m_watch.changed(path, kind);
            if (change != DirWatch::kQuiet) return change;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return DirWatch::kQuiet;
    }
    // Lets a poll pass, then one more: enough for either method to see
    // whatever happened before.
    void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

    TempDir m_dir;
    Westring m_path;
    DirWatch m_watch;
};

TEST_P(DirWatchTest, TellsAChangeAndIsQuietOtherwise) {
    settle(m_path);
    pause();
    EXPECT_EQ(m_watch.changed(m_path), DirWatch::kQuiet);
    m_dir.write("watched/new", "");
    EXPECT_EQ(next(m_path), DirWatch::kChanged);
}

TEST_P(DirWatchTest, ARemovedDirectoryIsGone) {
    settle(m_path);
    ASSERT_EQ(rmdir((m_dir / "watched").c_str()), 0);
    EXPECT_EQ(next(m_path), DirWatch::kGone);
}

// The watch is slow to set up (as on a file system slow to answer), so the
// caller reads on without it; a file made meanwhile is still told.
TEST_P(DirWatchTest, AChangeWhileALateWatchIsSetUpIsTold) {
    static bool s_network;
    s_network = GetParam();
    DirWatch::countsAsNetwork = [](const char*) {
        std::this_thread::sleep_for(std::chrono::milliseconds(DirWatch::kSetUpMs * 3));
        return s_network;
    };
    m_watch.changed(m_path);
    EXPECT_EQ(m_watch.method(), DirWatch::kDeciding);
    m_dir.write("watched/made-meanwhile", "");
    EXPECT_EQ(next(m_path), DirWatch::kChanged);
}

TEST_P(DirWatchTest, ChangesComeAtMostOncePerGap) {
    settle(m_path);
    m_dir.write("watched/one", "");
    ASSERT_EQ(next(m_path), DirWatch::kChanged);
    const Clock::time_point first = Clock::now();
    m_dir.write("watched/two", "");
    ASSERT_EQ(next(m_path), DirWatch::kChanged);
    // The first was told a moment before `first` was taken.
    EXPECT_GE(Clock::now() - first, std::chrono::milliseconds(DirWatch::kGapMs - 5));
}

// An archive is watched through its directory: a new file renamed over it
// (as archivers write) is a change, another file beside it is not.
TEST_P(DirWatchTest, AFileIsFollowedAcrossARenameAndNotByItsNeighbours) {
    const std::string archive = m_dir.write("watched/a.zip", "old");
    const Westring path = Westring::fromUtf8(archive.c_str());
    settle(path, DirWatch::kFile);
    if (!GetParam()) { // a poll sees only the file itself anyway
        m_dir.write("watched/other", "x");
        pause();
        EXPECT_EQ(m_watch.changed(path, DirWatch::kFile), DirWatch::kQuiet);
    }
    const std::string replacement = m_dir.write("watched/a.zip.new", "new contents");
    ASSERT_EQ(std::rename(replacement.c_str(), archive.c_str()), 0);
    EXPECT_EQ(next(path, DirWatch::kFile), DirWatch::kChanged);
    ASSERT_EQ(unlink(archive.c_str()), 0);
    EXPECT_EQ(next(path, DirWatch::kFile), DirWatch::kChanged); // a file is never gone
}

TEST_P(DirWatchTest, AnEmptyPathStopsWatching) {
    settle(m_path);
    EXPECT_EQ(m_watch.changed(Westring()), DirWatch::kQuiet);
    EXPECT_EQ(m_watch.method(), DirWatch::kNone);
    m_dir.write("watched/new", "");
    pause();
    EXPECT_EQ(m_watch.changed(Westring()), DirWatch::kQuiet);
}

INSTANTIATE_TEST_SUITE_P(Methods, DirWatchTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Polled" : "Notified";
                         });

// A watch whose thread is stuck (the seam stands for a status call on a
// dead mount) is dropped at once, and the next path is watched anyway.
TEST(DirWatchStuckTest, AStuckWatchHoldsUpNeitherTheCallerNorTheNext) {
    static std::atomic<bool> release;
    release = false;
    DirWatch::countsAsNetwork = [](const char*) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return false;
    };
    TempDir dir;
    {
        DirWatch stuck;
        const Clock::time_point asked = Clock::now();
        stuck.changed(Westring::fromUtf8(dir.path().c_str()));
        EXPECT_LT(Clock::now() - asked, std::chrono::seconds(2)); // only the set-up wait
        EXPECT_EQ(stuck.method(), DirWatch::kDeciding);
    } // dropped while stuck
    DirWatch::countsAsNetwork = nullptr;
    DirWatch next;
    Westring path = Westring::fromUtf8(dir.mkdir("next").c_str());
    next.changed(path);
    for (int i = 0; i < 1000 && next.method() == DirWatch::kDeciding; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(next.method(), DirWatch::kNotify);
    release = true;
}

} // namespace
} // namespace test
