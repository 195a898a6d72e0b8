/*
 * Checks what start-up does with leftovers in a private TMP. Temporaries of the VN# form that
 * belong to a process that no longer exists are removed, and so are the vnlst and vncd leftovers.
 * The temporary of the test's own living process and an unrelated name are kept.
 */
#include "tests/app/AppFixture.h"

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

// A process id that no living process has, for the name of a temporary
// that a killed program left.
int deadProcessId() {
    // Signal 0 only checks for existence. ESRCH means no such process, while EPERM means one
    // exists under another user, so that pid is passed over.
    for (int pid = 30000; pid > 300; --pid)
        if (kill(pid, 0) != 0 && errno == ESRCH) return pid;
    return -1;
}

class StaleArchiveTempTest : public test::AppTest {
protected:
    StaleArchiveTempTest() { setenv("TMP", m_temp.path().c_str(), 1); }
    ~StaleArchiveTempTest() override { unsetenv("TMP"); }
    test::TempDir m_temp;
};

TEST_F(StaleArchiveTempTest, WhatAKilledRunLeftGoesAtStartAndOtherNamesStay) {
    const int dead = deadProcessId();
    ASSERT_GT(dead, 0);
    const std::string left = "VN#" + std::to_string(dead) + ".0";
    m_temp.mkdir(left + "/a/b");
    m_temp.write(left + "/a/b/member.txt", "copy");
    m_temp.write("VN#" + std::to_string(dead) + ".1", "list");
    m_temp.write("VN#" + std::to_string(getpid()) + ".7", "a living process's");
    m_temp.write("vnlstAbC123", "a list file for a killed command");
    m_temp.mkdir("vncdXyZ789");
    m_temp.write("vncdXyZ789/vn2cd.$$$", "/home");
    m_temp.write("other", "someone's");
    start();
    EXPECT_EQ(test::namesIn(m_temp.path()),
              (std::vector<std::string>{"VN#" + std::to_string(getpid()) + ".7", "other"}));
}

} // namespace
