/*
 * Tests the stored-paths dialog by queueing keys and then running it. The fixture saves the
 * process environment, clears it to just HOME=/home/u, and restores it afterwards, so the
 * expansion of ~ and $NAME$ is predictable. `run` opens the dialog with "/active/dir" as the
 * current directory. Its callback records each path the dialog tries to visit and returns a fixed
 * answer. Each test then checks the dialog's return value, the visited list and the stored paths
 * left in m_settings.
 */
#include "shell/StoredPathsDialog.h"

#include "console/KeyCodes.h"
#include "shell/EnvironmentTable.h"
#include "tests/support/screen/ScreenTest.h"

#include <cerrno>
#include <vector>

namespace {

class ConfigStoredPathsTest : public test::ScreenTest {
protected:
    // Clearing first leaves HOME, plus any variable a test sets, as the only names that expansion
    // can see.
    ConfigStoredPathsTest() {
        m_savedProcess = processEnvironment();
        processEnvironment().clear();
        processEnvironment().set("HOME", "/home/u");
    }
    ~ConfigStoredPathsTest() override { processEnvironment() = m_savedProcess; }

    // The answer stands in for the result of going to a path; a nonzero value such as ENOENT makes
    // the dialog report failure, as the last test relies on.
    int run(int answer = 0) {
        return storedPathsDialog(m_settings, L"/active/dir", [this, answer](const Westring& path) {
            m_visited.push_back(path.toUtf8().c_str());
            return answer;
        });
    }

    Settings m_settings;
    std::vector<std::string> m_visited;
    EnvironmentTable m_savedProcess;
};

// With every slot empty the width is 22. A 17-character path gives 24, and a 100-character path
// stops at 76.
TEST_F(ConfigStoredPathsTest, WidthAndLines) {
    EXPECT_EQ(22, storedPathsDialogWidth(m_settings));
    m_settings.StoredPaths[4] = Westring(L"/abcdefghijklmnop"); // 17 characters
    EXPECT_EQ(24, storedPathsDialogWidth(m_settings));
    m_settings.StoredPaths[4] = Westring(std::wstring(100, L'x').c_str());
    EXPECT_EQ(76, storedPathsDialogWidth(m_settings));
    m_settings.StoredPaths[3] = L"/srv";
    EXPECT_TRUE(storedPathLine(m_settings, 3, 20).sameAs(L"3 - /srv"));
    EXPECT_TRUE(storedPathLine(m_settings, 0, 20).sameAs(L"0 - Empty"));
    // A line built at width 20 is exactly 20 characters, even though slot 4 holds a 100-character
    // path.
    EXPECT_EQ(20, storedPathLine(m_settings, 4, 20).length());
}

// Key '1' picks slot 1: ~ becomes /home/u and $USER_DIR$ becomes "me", with the trailing x kept.
// The dialog then returns 13.
TEST_F(ConfigStoredPathsTest, DigitGoesToTheExpandedPath) {
    m_settings.StoredPaths[1] = L"~/projects/$USER_DIR$x";
    processEnvironment().set("USER_DIR", "me");
    pushKey('1');
    EXPECT_EQ(13, run());
    ASSERT_EQ(1u, m_visited.size());
    EXPECT_EQ("/home/u/projects/mex", m_visited[0]);
}

// Down moves to slot 1 and Ins stores the active directory there. Up returns to slot 0, Del
// empties it, and Esc closes with 27 without visiting anything.
TEST_F(ConfigStoredPathsTest, InsertStoresAndDeleteEmpties) {
    m_settings.StoredPaths[0] = L"/zero";
    pushKeys({kbDown, kbIns, kbUp, kbDel, kbEsc});
    EXPECT_EQ(27, run());
    EXPECT_TRUE(m_settings.StoredPaths[1].sameAs(L"/active/dir"));
    EXPECT_TRUE(m_settings.StoredPaths[0].empty());
    EXPECT_TRUE(m_visited.empty());
}

// Slot 5 is empty, so '5' visits nothing. Both presses of '2' reach the callback, which is why
// exactly two visits are recorded.
TEST_F(ConfigStoredPathsTest, EmptyEntryDoesNothingAndFailureKeepsTheDialog) {
    m_settings.StoredPaths[2] = L"/gone";
    pushKey('5');   // empty: nothing happens
    pushKey('2');   // fails
    pushKey(kbEsc); // closes "Invalid directory"
    pushKey('2');   // the dialog is still open: fails again
    pushKey(kbEsc);
    pushKey(kbEsc); // closes the dialog
    EXPECT_EQ(27, run(ENOENT));
    ASSERT_EQ(2u, m_visited.size());
    EXPECT_EQ("/gone", m_visited[0]);
}

} // namespace
