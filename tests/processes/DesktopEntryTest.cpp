/*
 * Checks that DesktopEntry writes launcher files that desktop-file-validate accepts and whose Exec
 * line, read back the way a launcher reads it, starts exactly the chosen file. It also drives
 * DesktopObjects::make through queued keys, and checks that GuiFileWindow's command passes a
 * hostile directory name through unchanged. The fixture points HOME at the temporary directory for
 * each test and restores or removes it afterwards. execArguments and lineOf parse the written
 * text, so expectations compare argument lists instead of raw escaped strings.
 */
#include "processes/DesktopEntry.h"
#include "console/KeyCodes.h"
#include "processes/DesktopObjects.h"
#include "processes/GuiFileWindow.h"
#include "shell/EnvironmentTable.h"
#include "tests/processes/ProcessTestFixture.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

using test::fileExists;
using test::readFile;

// Reads an Exec value back as a launcher does: first the value's escapes,
// then the quoting of arguments, then the field codes of each argument.
std::vector<std::string> execArguments(const std::string& value) {
    // First pass: a backslash before n, t, r or s becomes that control character or a space, and
    // any other escaped character stands for itself, so two backslashes give one. A lone backslash
    // at the very end is kept.
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            unescaped += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 's' ? ' ' : c;
        } else {
            unescaped += value[i];
        }
    }
    // Second pass splits on unquoted spaces. Inside double quotes a backslash takes the next
    // character literally, so "\$" gives "$".
    std::vector<std::string> arguments;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < unescaped.size())
                word += unescaped[++i];
            else
                word += c;
        } else if (c == '"') {
            // Setting inWord here makes an empty pair of quotes yield an empty argument instead of
            // nothing.
            quoted = inWord = true;
        } else if (c == ' ') {
            // Repeated spaces add no empty arguments, because inWord is already false after the
            // first one.
            if (inWord) arguments.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no space after it to push it, so it is pushed here.
    if (inWord) arguments.push_back(word);
    // Field codes, "%%" among them, are expanded in each argument.
    for (std::string& argument : arguments)
        for (size_t at = 0; (at = argument.find("%%", at)) != std::string::npos; ++at)
            argument.erase(at, 1);
    // "%%" has already been collapsed to "%" above, e.g. "/50%%" becomes "/50%".
    return arguments;
}

// Finds only a "key=" that follows a newline, so a key on the text's first line is not found, and
// a missing key gives an empty string. start skips the newline, the key and '=': for
// "\nName=run\n" and key "Name", start is at + 6. With no newline after the value, the length
// becomes huge and substr takes the rest.
std::string lineOf(const std::string& text, const std::string& key) {
    const size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return std::string();
    const size_t start = at + key.size() + 2;
    return text.substr(start, text.find('\n', start) - start);
}

class DesktopEntryTest : public test::ProcessTest {
protected:
    // Saves the session HOME and points it at dir; the tests below expect DesktopObjects::make to
    // write into dir / "Desktop".
    DesktopEntryTest() {
        const char* home = sessionEnvironment().find("HOME");
        m_home = home ? home : "";
        sessionEnvironment().set("HOME", dir.path().c_str());
    }
    // An empty saved value counts as unset, so a HOME that was the empty string is removed rather
    // than restored.
    ~DesktopEntryTest() override {
        if (m_home.empty())
            sessionEnvironment().remove("HOME");
        else
            sessionEnvironment().set("HOME", m_home.c_str());
    }
    Westring wpath(const std::string& path) { return Westring::fromUtf8(path.c_str()); }

    // The mode decides the expected Exec line: an executable file is run directly, any other file
    // through xdg-open.
    std::string makeFile(const std::string& name, bool executable) {
        const std::string path = dir.write(name, "#!/bin/sh\n");
        chmod(path.c_str(), executable ? 0755 : 0644);
        return path;
    }

    // desktop-file-validate's verdict; its output goes into the failure.
    bool validates(const std::string& file) {
        // Both output streams go to validate.out so that the failure message can show them.
        const std::string command =
            "desktop-file-validate '" + file + "' > '" + (dir / "validate.out") + "' 2>&1";
        // system gives 0 only when the shell ran and the validator exited with 0.
        const bool ok = system(command.c_str()) == 0;
        if (!ok) ADD_FAILURE() << readFile(dir / "validate.out");
        return ok;
    }

private:
    std::string m_home;
};

// Every case writes Launcher.desktop into the same directory, so each iteration replaces the
// previous launcher.
TEST_F(DesktopEntryTest, LaunchersForProgramsAndDocumentsValidateAndStartThatFile) {
    // The names hold a shell variable, quotes, a percent sign, a backslash and a tab, which must
    // survive every escaping layer of the Exec value.
    const struct {
        const char* name;
        bool executable;
    } cases[] = {
        {"tool", true},          {"notes.txt", false},
        {"my $HOME tool", true}, {"it's \"100%\" (done) & <more> `x` \\ ~!", false},
        {"tab\there", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = makeFile(c.name, c.executable);
        // ASSERT_EQ ends the whole test on failure, not just this case.
        ASSERT_EQ(DesktopEntry::write(wpath(dir / "Desktop"), L"Launcher", wpath(path), false), 0);
        const std::string file = dir / "Desktop/Launcher.desktop";
        EXPECT_TRUE(validates(file));
        const std::string text = readFile(file);
        // rfind from position 0 checks that the text begins with the shebang, a blank line, the
        // group header and the Version line.
        EXPECT_EQ(text.rfind("#!/usr/bin/env xdg-open\n\n[Desktop Entry]\nVersion=1.0\n", 0), 0u);
        EXPECT_EQ(lineOf(text, "Terminal"), "false");
        std::vector<std::string> expected = {path};
        // A non-executable file is expected as "xdg-open <path>"; an executable one as its path
        // alone.
        if (!c.executable) expected.insert(expected.begin(), "xdg-open");
        // The raw Exec value goes into the failure, because the parsed list hides escaping
        // mistakes.
        EXPECT_EQ(execArguments(lineOf(text, "Exec")), expected) << lineOf(text, "Exec");
    }
}

// One layer per case: a plain path stays bare. A space forces double quotes, and the dollar sign
// gets a backslash that value escaping doubles. A percent sign is doubled so that field-code
// expansion gives it back.
TEST_F(DesktopEntryTest, ExecLineOfAPlainPathNeedsNoQuotes) {
    EXPECT_EQ(wide(DesktopEntry::execArgument(L"/usr/bin/tool")), "/usr/bin/tool");
    EXPECT_EQ(wide(DesktopEntry::execArgument(L"/a b$c")), "\"/a b\\\\$c\"");
    EXPECT_EQ(wide(DesktopEntry::execArgument(L"/50%")), "/50%%");
}

// The existing "old" file of the same title must be replaced by a complete, valid launcher.
TEST_F(DesktopEntryTest, MakeObjectsAsksTheTitleAndReplacesALauncherOfThatTitle) {
    makeFile("run.sh", true);
    dir.mkdir("Desktop");
    dir.write("Desktop/run.desktop", "old");
    addEntry("run.sh");
    // Title field: "run" at first; Tab to the check box, Space ticks it.
    screen.pushKeys({kbTab, ' ', kbEnter});
    // The cursor is on run.sh, put there by addEntry.
    EXPECT_TRUE(DesktopObjects::make(left));
    const std::string text = readFile(dir / "Desktop/run.desktop");
    EXPECT_EQ(lineOf(text, "Name"), "run");
    EXPECT_EQ(lineOf(text, "Terminal"), "true");
    EXPECT_TRUE(validates(dir / "Desktop/run.desktop"));

    // Esc at the title prompt makes make return false.
    screen.pushKey(kbEsc);
    EXPECT_FALSE(DesktopObjects::make(left));
}

// Only the first two entries are tagged; c holds the cursor but gets no launcher, so tagged files
// win over the cursor.
TEST_F(DesktopEntryTest, TaggedFilesGetOneLauncherEachAndAreUntagged) {
    for (const char* name : {"a.txt", "b.sh", "c"}) {
        makeFile(name, name[0] == 'b');
        addEntry(name);
    }
    // recountTags recomputes taggedCount from the flags just set.
    left.entries[0]->tagged = left.entries[1]->tagged = 1;
    left.recountTags();
    // A single Enter is queued for both launchers.
    screen.pushKey(kbEnter);
    EXPECT_TRUE(DesktopObjects::make(left));
    EXPECT_TRUE(fileExists(dir / "Desktop/a.desktop"));
    EXPECT_TRUE(fileExists(dir / "Desktop/b.desktop"));
    EXPECT_FALSE(fileExists(dir / "Desktop/c.desktop"));
    EXPECT_EQ(left.taggedCount, 0);
}

// Slashes in the title become underscores, so "../../escape" stays a plain file name inside
// Desktop.
TEST_F(DesktopEntryTest, TitlesNeverLeaveTheDesktopDirectory) {
    const std::string path = makeFile("f", false);
    ASSERT_EQ(DesktopEntry::write(wpath(dir / "Desktop"), L"../../escape", wpath(path), false), 0);
    EXPECT_TRUE(fileExists(dir / "Desktop/.._.._escape.desktop"));
}

// A script named xdg-open, found first on PATH, writes its first argument to bin/opened. The
// directory name holds a command substitution and single quotes.
TEST_F(DesktopEntryTest, GuiFileWindowQuotesTheDirectoryForTheFileManager) {
    dir.mkdir("bin");
    dir.write("bin/xdg-open", "#!/bin/sh\nprintf %s \"$1\" > \"$(dirname \"$0\")/opened\"\n");
    chmod((dir / "bin/xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    // The script's directory goes ahead of the existing PATH in the session environment only while
    // the command is built.
    sessionEnvironment().set("PATH", (dir / "bin:" + (path ? path : "")).c_str());
    const std::string hostile = dir.mkdir("$(touch MARK);'x'");
    Westring command = GuiFileWindow::command(wpath(hostile));
    sessionEnvironment().remove("PATH");
    const std::string line = command.toUtf8().c_str();
    // The command ends in " &"; stripping it lets system wait, so bin/opened is complete before it
    // is read.
    ASSERT_EQ(line.substr(line.size() - 2), " &");
    ASSERT_EQ(system(line.substr(0, line.size() - 2).c_str()), 0);
    // The script got the name unchanged as one argument, and no MARK appeared in dir or in the
    // current directory.
    EXPECT_EQ(readFile(dir / "bin/opened"), hostile);
    EXPECT_FALSE(fileExists(dir / "MARK"));
    EXPECT_FALSE(fileExists("MARK"));
}

} // namespace
