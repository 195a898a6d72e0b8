// Files that two running instances share: the history and the settings.
// Each test runs the second instance as a child process.
#include "foundation/FileNameCodec.h"
#include "shell/ConfigFile.h"
#include "shell/History.h"
#include "tests/support/TempDir.h"

#include "console/ColourClasses.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

Westring wide(const std::string& path) {
    return FileNameCodec::toWide(path.c_str());
}

// Runs `body` in a child process; its exit status is 0 when body returns
// true.
pid_t startChild(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body() ? 0 : 1);
    return pid;
}

int waitChild(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

std::vector<std::string> commands(History& history) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < history.commands().count(); ++i)
        out.push_back(history.commands().peek(i)->toUtf8().c_str());
    return out;
}

class SharedHistoryTest : public ::testing::Test {
protected:
    SharedHistoryTest() : m_path(m_dir.mkdir(".vnl") + "/vn.hst") {}

    // A history as a new instance sees it at start-up.
    void startUp(History& history) {
        history.setFile(wide(m_path));
        history.setMaxCommands(100000);
        history.loadHistories();
    }

    test::TempDir m_dir;
    std::string m_path;
};

// One instance runs commands while another starts again and again; each
// start-up compacts the file, and none may lose a line appended meanwhile.
TEST_F(SharedHistoryTest, CompactionAtStartUpKeepsLinesAnotherInstanceAppends) {
    constexpr int kLines = 1500;
    HistoryFile(wide(m_path)).appendLine("first");
    const pid_t child = startChild([this] {
        HistoryFile file(wide(m_path));
        for (int i = 0; i < kLines; ++i)
            if (file.appendLine(Estring::format("command %d", i)) != 0) return false;
        return true;
    });
    for (int i = 0; i < 150; ++i) {
        History restarted;
        startUp(restarted);
    }
    ASSERT_EQ(waitChild(child), 0);
    History last;
    startUp(last);
    const std::vector<std::string> loaded = commands(last);
    const std::set<std::string> unique(loaded.begin(), loaded.end());
    EXPECT_EQ(unique.size(), size_t{kLines + 1});
    EXPECT_EQ(loaded.size(), size_t{kLines + 1});
    EXPECT_EQ(loaded.back(), "command " + std::to_string(kLines - 1));
}

// A command whose second or third character is the field mark, or one that
// began with a carriage return, comes back as the same command.
TEST_F(SharedHistoryTest, CommandsThatLookLikeFieldLinesComeBackAsCommands) {
    History history;
    startUp(history);
    const char* typed[] = {"\r1p\x19oo", "1\x19value", "12\x19x", "a\x19",
                           "\x19z",      "\x19\x19x",  "ok"};
    for (const char* text : typed)
        history.addCommand(Westring::fromUtf8(text));
    History restarted;
    startUp(restarted);
    EXPECT_EQ(commands(restarted), (std::vector<std::string>{"1p\x19oo", "1\x19value", "12\x19x",
                                                             "a\x19", "\x19z", "\x19\x19x", "ok"}));
    EXPECT_EQ(restarted.count(1), 0u);
    EXPECT_EQ(restarted.count(12), 0u);
    // Compaction wrote them back in the same form.
    History again;
    startUp(again);
    EXPECT_EQ(commands(again), commands(restarted));
}

// A full disk cuts an append short: the piece is taken back, so the next
// line does not run into it.
TEST_F(SharedHistoryTest, AppendOnAFullDiskLeavesNoPartialLine) {
    const std::string volume = m_dir.mkdir("small");
    if (::mount("tmpfs", volume.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here; run as root to test a full disk";
    const std::string path = volume + "/vn.hst";
    HistoryFile file(wide(path));
    // The history ends 10 bytes before a page boundary; the rest is full.
    ASSERT_EQ(file.appendLine(Estring::filled('h', 4096 - 10 - 2)), 0);
    const std::string filler = volume + "/filler";
    {
        const std::string block(4096, 'f');
        FILE* f = fopen(filler.c_str(), "w");
        while (fwrite(block.data(), 1, block.size(), f) == block.size() && fflush(f) == 0) {
        }
        fclose(f);
    }
    const std::string before = test::readFile(path);
    EXPECT_EQ(file.appendLine(Estring::filled('x', 100)), ENOSPC);
    EXPECT_EQ(test::readFile(path), before);
    unlink(filler.c_str());
    ASSERT_EQ(file.appendLine("next"), 0);
    EXPECT_EQ(test::readFile(path), before + "next\r\n");
    umount2(volume.c_str(), MNT_DETACH);
}

class SharedSettingsTest : public ::testing::Test {
protected:
    // One instance's settings, environment and colours.
    struct Instance {
        Instance() : environment(&process), file(settings, environment, colours) {
            std::memcpy(colours, defaultColours, sizeof colours);
            file.setErrorReporter([this](const Westring&, const Westring&) { ++errors; });
        }
        Settings settings;
        EnvironmentTable process;
        EnvironmentTable environment;
        uint8_t colours[ColourClassCount];
        ConfigFile file;
        int errors = 0;
    };

    test::TempDir m_dir;
};

// Two instances save at once: every save succeeds, and a reader never sees
// the file empty or cut short.
TEST_F(SharedSettingsTest, TwoInstancesSavingAtOnceNeverShowAPartialFile) {
    const Westring path = wide(m_dir / "vn.ini");
    Instance first;
    ASSERT_EQ(first.file.save(path, 25), 0);
    ASSERT_EQ(first.file.save(path, 25), 0); // now as every later save writes it
    const std::string whole = test::readFile(m_dir / "vn.ini");
    ASSERT_GT(whole.size(), 100u);
    const pid_t child = startChild([&path] {
        Instance second;
        for (int i = 0; i < 200; ++i)
            if (second.file.save(path, 25) != 0) return false;
        return second.errors == 0;
    });
    int partial = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(first.file.save(path, 25), 0);
        if (test::readFile(m_dir / "vn.ini") != whole) ++partial;
    }
    EXPECT_EQ(waitChild(child), 0);
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(first.errors, 0);
    EXPECT_EQ(test::namesIn(m_dir.path()), std::vector<std::string>{"vn.ini"});
}

} // namespace
