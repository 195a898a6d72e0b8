/*
 * Gives every panel test the same starting state: the time zone is forced to UTC, settings and
 * colours are reset, locale formats and an 80 by 25 geometry are fixed, and the reader's default
 * feedback is pointed at a RecordingFeedback that counts start and stop calls, answers Break polls
 * and keeps each reported error. Helpers write files of a given size with a fixed mtime and read a
 * path into a panel through the same recorder.
 */
#pragma once

#include "console/ColourClasses.h"
#include "panels/DirReadFeedback.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"
#include "shell/LocaleFormats.h"
#include "shell/Settings.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace paneltest {

// 2024-03-05 14:07:20 UTC, the mtime of every fixture file unless stated.
constexpr time_t kFixtureTime = 1709647640;

inline void setTime(const std::string& path, time_t when) {
    struct timespec times[2] = {{when, 0}, {when, 0}};
    // AT_SYMLINK_NOFOLLOW sets the times of a symlink itself rather than of its target, so
    // dangling links get fixed times too; access and modification time are both set.
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

inline std::string writeSized(const test::TempDir& dir, const std::string& name, size_t size,
                              time_t when = kFixtureTime) {
    std::string path = dir.write(name, std::string(size, 'x'));
    setTime(path, when);
    return path;
}

// Records what a read shows instead of opening windows.
class RecordingFeedback : public DirReadFeedback {
public:
    void start(const volatile int*) override { ++starts; }
    void stop() override { ++stops; }
    void armBreak() override {}
    void disarmBreak() override {}
    // With breakAfter 10 the first ten polls answer false and the eleventh true; the default -1
    // never requests Break.
    bool breakRequested() override { return breakAfter >= 0 && ++polled > breakAfter; }
    void showError(const Westring& path, int code) override {
        errors.push_back(code);
        errorPaths.push_back(path.toUtf8().c_str());
    }

    int starts = 0, stops = 0, polled = 0;
    int breakAfter = -1; // request Break after this many entries
    std::vector<int> errors;
    std::vector<std::string> errorPaths;
};

// Fixed settings, colours, locale and time zone for every panel test.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // tzset makes the new TZ take effect, so times print in UTC on any host.
        tzset();
        settings().reset();
        resetColours();
        localeFormats().set(L',', LocaleFormats::kDayMonthYear, L'.');
        PanelGeometry::set(80, 25, true);
        PanelReader::setDefaultFeedback(&feedback);
    }
    // Clears the pointer so no later code reaches the recorder after this fixture is gone.
    void TearDown() override { PanelReader::setDefaultFeedback(nullptr); }

    void readInto(TPanel& panel, const std::string& path) {
        panel.path = Westring::fromUtf8(path.c_str());
        PanelReader::read(panel, feedback);
    }

    static std::vector<std::string> names(const TPanel& panel) {
        std::vector<std::string> result;
        for (int i = 0; i < panel.count; ++i)
            result.push_back(Westring(panel.entries[i]->name()).toUtf8().c_str());
        return result;
    }

    RecordingFeedback feedback;
};

inline std::string utf8(const Westring& text) {
    return text.toUtf8().c_str();
}

} // namespace paneltest
