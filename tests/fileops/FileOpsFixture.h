#pragma once

#include "console/ColourClasses.h"
#include "console/KeyCodes.h"
#include "fileops/OperationState.h"
#include "foundation/FileNameCodec.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelReader.h"
#include "panels/PanelTagging.h"
#include "panels/TPanel.h"
#include "shell/LocaleFormats.h"
#include "shell/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/screen/ScreenTest.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fileopstest {

inline Westring wide(const std::string& bytes) {
    return FileNameCodec::toWide(bytes.c_str());
}

// Wide text as UTF-8, for exact comparisons (Westring's == ignores case).
inline std::string utf8(const Westring& text) {
    return text.toUtf8().c_str();
}

inline void setTime(const std::string& path, time_t when) {
    struct timespec times[2] = {{when, 0}, {when, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

inline bool exists(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

inline ino_t inodeOf(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A small tmpfs mounted on a directory for the life of the object. Mounting
// needs privileges; mounted() says whether it worked.
class TmpfsMount {
public:
    TmpfsMount(const std::string& directory, const char* options) : m_directory(directory) {
        m_mounted = ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options) == 0;
        m_error = m_mounted ? 0 : errno;
    }
    ~TmpfsMount() {
        if (m_mounted) ::umount2(m_directory.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    std::string why() const { return std::strerror(m_error); }

private:
    std::string m_directory;
    bool m_mounted = false;
    int m_error = 0;
};

// The Esc check of scripted runs: never pressed, unless a test arms it to
// fire after a number of checks.
struct ScriptedEscape {
    static int& checksLeft() {
        static int left = -1;
        return left;
    }
    static bool check() {
        int& left = checksLeft();
        if (left < 0) return false;
        if (left == 0) return true;
        --left;
        return false;
    }
};

// Two panels over a source and a destination directory in a private
// temporary directory, on a headless screen. Every screen shown while the
// code waited for a key is kept, so a test can ask what the user saw.
class FileOpsTest : public test::ScreenTest {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        settings().reset();
        resetColours();
        localeFormats().set(L',', LocaleFormats::kDayMonthYear, L'.');
        PanelGeometry::set(80, 25, true);
        ScriptedEscape::checksLeft() = -1;
        OperationState::setEscapeCheck(&ScriptedEscape::check);
        OperationState::set(OperationState::kIdle);
        source = dir.mkdir("src");
        target = dir.mkdir("dst");
        left.other = &right;
        right.other = &left;
        console().setClockRefresh([this] { screens.push_back(screenText()); });
    }
    void TearDown() override {
        OperationState::setEscapeCheck(nullptr);
        console().setClockRefresh(nullptr);
    }

    void read(TPanel& panel, const std::string& path) {
        panel.path = wide(path);
        PanelReader::read(panel);
    }
    void readBoth() {
        read(left, source);
        read(right, target);
    }
    int indexOf(TPanel& panel, const std::string& name) {
        return panel.indexOf(wide(name).c_str());
    }
    void cursorOn(TPanel& panel, const std::string& name) {
        int index = indexOf(panel, name);
        ASSERT_GE(index, 0) << name;
        panel.placeCursor(index, PanelGeometry::pageSize(panel.style));
    }
    void tag(TPanel& panel, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            int index = indexOf(panel, name);
            ASSERT_GE(index, 0) << name;
            PanelTagging::tag(panel, index, TagMode::Tag);
        }
    }
    // True when some screen the user was shown holds the text.
    bool seen(const std::string& text) const {
        for (const std::string& screen : screens)
            if (screen.find(text) != std::string::npos) return true;
        return false;
    }
    int timesSeen(const std::string& text) const {
        int n = 0;
        for (const std::string& screen : screens)
            if (screen.find(text) != std::string::npos) ++n;
        return n;
    }

    test::TempDir dir;
    std::string source, target;
    TPanel left{0}, right{1};
    std::vector<std::string> screens;
};

} // namespace fileopstest
