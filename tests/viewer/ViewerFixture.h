#pragma once

#include "console/KeyCodes.h"
#include "shell/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/screen/ScreenTest.h"
#include "viewer/FileStatusStore.h"
#include "viewer/FileViewer.h"
#include "viewer/SearchSettings.h"
#include "viewer/ViewerLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewertest {

using test::picture;

// "<prefix>1\n<prefix>2\n" ... up to count.
inline std::string numberedLines(int count, const std::string& prefix = "line ") {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += prefix + std::to_string(i) + "\n";
    return text;
}

// A viewer on a small headless screen (20 x 6: four text rows) over a file
// written for the test, starting from default settings.
class ViewerTest : public test::ScreenTest {
protected:
    static constexpr int kColumns = 20;
    static constexpr int kRows = 6;

    explicit ViewerTest(int columns = kColumns, int rows = kRows) : ScreenTest(columns, rows) {
        settings().reset();
        SearchSettings::shared() = SearchSettings();
        FileStatusStore::global().clear();
    }

    void open(const std::string& contents, bool wrap = false) {
        settings().ViewerWrap = wrap;
        path = dir.write("file.txt", contents);
        viewer = std::make_unique<FileViewer>(console());
        ASSERT_EQ(viewer->openForViewing(Westring::fromUtf8(path.c_str())), 0);
        viewer->drawAll();
    }

    // The text rows, without trailing blanks.
    std::string text() {
        return test::withoutTrailingBlanks(
            screenText(0, 1, console().columns() - 1, console().rows() - 2));
    }

    // Runs the viewer's loop on the keys, then Esc.
    void keys(std::initializer_list<uint32_t> codes) {
        for (uint32_t code : codes)
            pushKey(code);
        pushKey(kbEsc);
        ViewerLoop(*viewer, nullptr).run();
    }

    // Runs `run` and returns the screen (or, with textOnly, the text rows) as
    // it is when the code first waits with no key left (a message box open);
    // Esc keys then end it.
    std::string whenWaiting(const std::function<void()>& run, bool textOnly = false) {
        std::string shown;
        window().setStarvationLimit(50);
        window().setFailureHandler([&](const std::string&) {
            if (shown.empty()) shown = textOnly ? text() : screenText();
        });
        run();
        window().setStarvationLimit(HeadlessWindow::kDefaultStarvationLimitMs);
        window().setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
        return shown;
    }
    // The viewer's loop on the keys, until it waits for more.
    std::string screenWhenWaiting(std::initializer_list<uint32_t> codes) {
        for (uint32_t code : codes)
            pushKey(code);
        return whenWaiting([this] { ViewerLoop(*viewer, nullptr).run(); });
    }

    test::TempDir dir;
    std::string path;
    std::unique_ptr<FileViewer> viewer;
};

} // namespace viewertest
