#pragma once

#include "console/CScrollBackBuffer.h"
#include "foundation/Westring.h"
#include "panels/Entry.h"
#include "panels/TPanel.h"
#include "shell/EnvironmentTable.h"
#include "shell/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/screen/HeadlessScreen.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace test {

// A headless screen, default settings, two panels on a temporary directory.
// Every test is bounded: a run that hangs ends the test program (SIGALRM)
// instead of the test suite waiting for ever; its pseudo-terminal children
// then get SIGHUP.
class ProcessTest : public ::testing::Test {
protected:
    ProcessTest() : left(0), right(1) {
        settings().reset();
        scrollBackBuffer().clear();
        left.other = &right;
        right.other = &left;
        left.path = right.path = Westring::fromUtf8(dir.path().c_str());
        char* cwd = getcwd(nullptr, 0);
        m_cwd = cwd ? cwd : "/";
        free(cwd);
        alarm(120);
    }
    ~ProcessTest() override {
        alarm(0);
        if (chdir(m_cwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_cwd;
        settings().reset();
        scrollBackBuffer().clear();
    }

    // Adds an entry to the left panel and puts the cursor on it.
    void addEntry(const std::string& name, bool directory = false) {
        entry* e = entry::create(Westring::fromUtf8(name.c_str()).c_str());
        if (directory) e->attributes |= kEntryDirectory;
        left.append(e);
        left.cursorRow = left.count - 1;
    }

    std::string wide(const Westring& text) const { return text.toUtf8().c_str(); }

    HeadlessScreen screen{80, 25};
    TempDir dir;
    TPanel left;
    TPanel right;

private:
    std::string m_cwd;
};

} // namespace test
