#include "find/FindDialog.h"
#include "console/KeyCodes.h"
#include "find/FindState.h"
#include "foundation/Event.h"
#include "panels/PanelNavigation.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/screen/ScreenTest.h"

#include <functional>
#include <thread>
#include <unistd.h>

namespace {

// Runs the dialog on the test's thread while a driver thread types into
// it, waiting for the search to end where a step needs its results.
class FindDialogTest : public test::ScreenTest {
protected:
    FindDialogTest() {
        settings().reset();
        FindState::shared().expression = L"*";
        FindState::shared().text = Westring();
        dir.mkdir("tree/sub");
        dir.write("tree/a.txt", "0123456789");
        dir.write("tree/sub/b.txt", "x");
        dir.write("tree/c.md", "needle");
        tree = Westring::fromUtf8((dir / "tree").c_str());
        PanelNavigation::changeDirectory(panel, tree);
        PanelNavigation::changeDirectory(other, tree);
        settings().FFRootSearch = false;
    }

    void runDialog(FindDialog& dialog, const std::function<void()>& driver) {
        window().setFailureHandler([&](const std::string& message) {
            ADD_FAILURE() << message << "\n" << screenText();
        });
        std::thread thread(driver);
        dialog.run(false);
        thread.join();
    }

    // Pushes keys, then waits until the dialog has handled them, any search
    // they started is over, and the dialog waits for the next key.
    void keysThenIdle(FindDialog& dialog, std::initializer_list<uint32_t> codes) {
        // Counted from a moment the dialog waits, so that a count taken
        // before it first waited cannot pass for the keys' handling.
        while (dialog.waits() == 0 || !dialog.waitingForInput())
            usleep(1000);
        const int before = dialog.waits();
        pushKeys(codes);
        while (dialog.waits() == before || console().keyAvailable() || dialog.searchActive() ||
               !dialog.waitingForInput())
            usleep(1000);
    }

    // A screen row as the window shows it (read under the window's lock, so
    // the driver may look while the dialog draws).
    std::string shownRow(int y) {
        Westring text;
        for (int x = 0; x < console().columns(); ++x)
            text += static_cast<wchar_t>(characterOf(window().shownCell(x, y).ch));
        std::string row = text.toUtf8().c_str();
        return row.substr(0, row.find_last_not_of(' ') + 1);
    }
    std::string shownScreen() {
        std::string all;
        for (int y = 0; y < console().rows(); ++y)
            all += shownRow(y) + "\n";
        return all;
    }

    test::TempDir dir;
    Westring tree;
    TPanel panel;
    TPanel other;
};

TEST_F(FindDialogTest, NameSearchListsResultsAndTheSummary) {
    FindState::shared().expression = L"*.txt|sub";
    FindDialog dialog(panel, other);
    std::string screen;
    runDialog(dialog, [&] {
        keysThenIdle(dialog, {kbEnter});
        screen = shownScreen();
        pushKey(kbEsc);
    });
    const std::string root = dir / "tree";
    EXPECT_NE(std::string::npos, screen.find("File Find")) << screen;
    EXPECT_NE(std::string::npos, screen.find("        10 ")) << screen;
    EXPECT_NE(std::string::npos, screen.find("\u25BASUBDIR\u25C4 ")) << screen;
    EXPECT_NE(std::string::npos, screen.find(root + "/sub/b.txt")) << screen;
    EXPECT_NE(std::string::npos, screen.find("Search Complete: 3 matches use 11 bytes")) << screen;
    EXPECT_EQ(3, FindState::shared().results.count());
}

TEST_F(FindDialogTest, StartAtRootSearchesFromTheRoot) {
    FindState::shared().expression = L"tmp";
    settings().FFRootSearch = true;
    settings().FFRecurse = false;
    FindDialog dialog(panel, other);
    runDialog(dialog, [&] {
        keysThenIdle(dialog, {kbEnter});
        pushKey(kbEsc);
    });
    FFEntryStore& results = FindState::shared().results;
    ASSERT_EQ(1, results.count());
    EXPECT_STREQ(L"/tmp", results[0]->path());
}

TEST_F(FindDialogTest, BadExpressionSaysSoAndStartsNothing) {
    FindState::shared().expression = L"(*.txt";
    FindDialog dialog(panel, other);
    std::string screen;
    window().setStarvationLimit(200);
    window().setFailureHandler([&](const std::string&) { screen = shownScreen(); });
    pushKeys({kbEnter});
    dialog.run(false);
    EXPECT_NE(std::string::npos, screen.find("Syntax error in search expression")) << screen;
    EXPECT_EQ(0, FindState::shared().results.count());
}

// Holds the search in its first directory until the test lets it go.
class PausingDialog : public FindDialog {
public:
    using FindDialog::FindDialog;
    void directoryEntered(const Westring& path) override {
        FindDialog::directoryEntered(path);
        entered.signal();
        release.wait();
    }
    Event entered;
    Event release;
};

TEST_F(FindDialogTest, EscStopsARunningSearch) {
    PausingDialog dialog(panel, other);
    std::string screen;
    runDialog(dialog, [&] {
        pushKey(kbEnter);
        dialog.entered.wait();
        pushKey(kbEsc); // stops the search; the dialog stays
        while (!dialog.stopRequested())
            usleep(1000);
        dialog.release.signal();
        while (dialog.searchActive() || !dialog.waitingForInput())
            usleep(1000);
        screen = shownScreen();
        pushKey(kbEsc); // leaves
    });
    EXPECT_NE(std::string::npos, screen.find("Search Stopped: ")) << screen;
    EXPECT_LT(FindState::shared().results.count(), 5);
}

TEST_F(FindDialogTest, GoToPutsThePanelOnTheResult) {
    FindState::shared().expression = L"b.txt";
    FindDialog dialog(panel, other);
    runDialog(dialog, [&] {
        keysThenIdle(dialog, {kbEnter});
        pushKey(kbAlt('g')); // the GoTo button's hot key
    });
    EXPECT_EQ(tree + L"/sub", panel.path);
    ASSERT_NE(nullptr, panel.current());
    EXPECT_STREQ(L"b.txt", panel.current()->name());
}

TEST_F(FindDialogTest, DelDropsAResultAndPreviousResultsComeBack) {
    FindState::shared().expression = L"*.txt";
    {
        FindDialog dialog(panel, other);
        runDialog(dialog, [&] {
            keysThenIdle(dialog, {kbEnter});
            keysThenIdle(dialog, {kbTab, kbDel}); // from the fields to the list
            pushKey(kbEsc);
        });
    }
    EXPECT_EQ(1, FindState::shared().results.count());
    FindDialog again(panel, other);
    std::string screen;
    window().setStarvationLimit(200);
    window().setFailureHandler([&](const std::string&) { screen = shownScreen(); });
    again.run(true);
    EXPECT_EQ(1, FindState::shared().results.count());
    EXPECT_NE(std::string::npos, screen.find(".txt")) << screen;
}

} // namespace
