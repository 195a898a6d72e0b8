/*
 * Checks the user menu path from file to shell. UserMenuReader parses menu files, key names and
 * includes, and picks the menu file for a directory. UserMenuWindow shows the menu and turns keys
 * into a chosen entry or nullptr. UserMenuRunner runs an entry's lines for the left panel,
 * repeating per tagged file, asking prompts and performing cd itself. Keys are queued on the
 * headless screen before the call that reads them, and screenWhenWaiting captures a dialog that
 * waits for a key never queued.
 */
#include "console/KeyCodes.h"
#include "processes/MenuStore.h"
#include "processes/UserMenuReader.h"
#include "processes/UserMenuRunner.h"
#include "processes/UserMenuWindow.h"
#include "tests/processes/ProcessTestFixture.h"

#include <cerrno>

namespace {

using test::fileExists;
using test::readFile;

class UserMenuTest : public test::ProcessTest {
protected:
    Westring wpath(const std::string& path) { return Westring::fromUtf8(path.c_str()); }

    // A nonzero result fails the test, but whatever was parsed is still returned.
    MenuStore read(const std::string& path) {
        MenuStore menu;
        EXPECT_EQ(UserMenuReader::read(menu, wpath(path)), 0);
        return menu;
    }

    // A one-entry menu with these command lines, run for the left panel.
    int run(std::vector<const wchar_t*> commands, const UserMenuRunner::Ask& ask = nullptr) {
        // An entry holding only command lines; ask defaults to an empty callback.
        MenuEntry entry;
        for (const wchar_t* line : commands)
            entry.commands.emplace_back(line);
        return UserMenuRunner::run(entry, left, ask);
    }

    // The screen as it is when `step` waits for a key that is not queued;
    // the wait then gets Esc.
    template <class Step> std::string screenWhenWaiting(Step step) {
        // Only the first failure's screen is kept; later waits may show other boxes.
        std::string shown;
        HeadlessWindow& window = screen.window();
        window.setStarvationLimit(50);
        window.setFailureHandler([&](const std::string&) {
            if (shown.empty()) shown = screen.text();
        });
        step();
        // Restores the default limit and a handler that fails the test, so later waits in the test
        // are not quietly cut short.
        window.setStarvationLimit(HeadlessWindow::kDefaultStarvationLimitMs);
        window.setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
        return shown;
    }
};

TEST_F(UserMenuTest, KeyTextsNameKeys) {
    // Letters map to lower case, and F1 to F12, with an optional S, C or A prefix, map to function
    // keys. Anything else gives 0, e.g. F13, F0, XF1, CF, "ab" or "F1x", while "F" alone is the
    // letter f.
    const struct {
        const wchar_t* text;
        uint32_t code;
    } cases[] = {
        {L"a", 'a'},     {L"A", 'a'},         {L"7", '7'},        {L"F5", kbF5},
        {L"f12", kbF12}, {L"SF2", kbShiftF2}, {L"CF1", kbCtrlF1}, {L"AF10", kbAltF10},
        {L"F13", 0},     {L"F0", 0},          {L"F", 'f'},        {L"XF1", 0},
        {L"CF", 0},      {L"ab", 0},          {L"F1x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Westring(c.text).toUtf8().c_str());
        EXPECT_EQ(UserMenuReader::keyCode(c.text), c.code);
    }
}

// The file mixes a line without a colon, an entry with a blank line and a tab-indented second
// command, a function key, a braced submenu, a found and a missing include, and SF2.
TEST_F(UserMenuTest, ReadsEntriesSubmenusAndIncludesBesideTheFile) {
    dir.mkdir("project");
    dir.write("project/vn.mnu", "A note without a colon is ignored\n"
                                "A: Zip it\n"
                                "    zip !.zip !\n"
                                "\n"
                                "\tls\n"
                                "F5: Function five\n"
                                "b: Builds\n"
                                "{\n"
                                "x: Inner\n"
                                "    echo inner\n"
                                "}\n"
                                "!INCLUDE extra.mnu\n"
                                "!include missing.mnu\n"
                                "SF2: Last\n");
    dir.write("project/extra.mnu", "E: Extra\n  echo extra\n");
    screen.pushKey(kbEnter); // the message about missing.mnu
    MenuStore menu = read(dir / "project/vn.mnu");
    // Five entries: Zip it, Function five, Builds, Extra and Last. The colonless line and the
    // missing include add none, and the blank line does not end Zip it.
    ASSERT_EQ(menu.count(), 5);
    EXPECT_EQ(wide(menu.at(0).title), "Zip it");
    ASSERT_EQ(menu.at(0).commands.size(), 2u);
    EXPECT_EQ(wide(menu.at(0).commands[0]), "zip !.zip !");
    EXPECT_EQ(wide(menu.at(0).commands[1]), "ls");
    EXPECT_EQ(menu.at(1).keyCode, kbF5);
    ASSERT_TRUE(menu.at(2).submenu);
    ASSERT_EQ(menu.at(2).submenu->count(), 1);
    EXPECT_EQ(wide(menu.at(2).submenu->at(0).commands[0]), "echo inner");
    EXPECT_EQ(wide(menu.at(3).title), "Extra");
    EXPECT_EQ(wide(menu.at(4).keyText), "SF2");
    // The widest key text is SF2, three characters.
    EXPECT_EQ(menu.longestKey(), 3);
}

// A menu in a directory one merely visits must not hang the program.
TEST_F(UserMenuTest, FilesThatIncludeThemselvesEndSoon) {
    // loop.mnu includes itself; the failure callback runs once, where the nesting stops.
    dir.write("loop.mnu", "a: One\n  true\n!include loop.mnu\n");
    // many.mnu includes itself twenty times at every level, so only a bound on reading keeps the
    // count at 65 or fewer.
    std::string many = "a: One\n";
    for (int i = 0; i < 20; ++i)
        many += "!include many.mnu\n";
    dir.write("many.mnu", many);
    int failures = 0;
    // The callbacks capture nothing, so they reach the local counter through this static pointer.
    static int* counter = nullptr;
    counter = &failures;
    MenuStore once;
    ASSERT_EQ(
        UserMenuReader::read(once, wpath(dir / "loop.mnu"), [](const Westring&) { ++*counter; }),
        0);
    EXPECT_EQ(once.count(), 9); // the file and eight nested includes
    EXPECT_EQ(failures, 1);
    MenuStore broad;
    ASSERT_EQ(
        UserMenuReader::read(broad, wpath(dir / "many.mnu"), [](const Westring&) { ++*counter; }),
        0);
    EXPECT_LE(broad.count(), 65);
}

TEST_F(UserMenuTest, MenuOfAParentDirectoryIsPreferredToTheUsersOwn) {
    dir.mkdir("project");
    dir.mkdir("project/src");
    dir.mkdir("project/src/deep");
    dir.write("project/vn.mnu", "a: x\n");
    dir.mkdir("home");
    dir.write("home/vn.mnu", "b: y\n");
    const Westring own = wpath(dir / "home/vn.mnu");
    // From deep, the search upward finds project/vn.mnu first; with true the user's own file is
    // returned instead; in home itself, that file is found.
    EXPECT_EQ(wide(UserMenuReader::locate(wpath(dir / "project/src/deep"), own, false)),
              dir / "project/vn.mnu");
    EXPECT_EQ(wide(UserMenuReader::locate(wpath(dir / "project/src/deep"), own, true)),
              dir / "home/vn.mnu");
    EXPECT_EQ(wide(UserMenuReader::locate(wpath(dir / "home"), own, false)), dir / "home/vn.mnu");
}

TEST_F(UserMenuTest, MenuShowsAlignedEntriesAndKeysChooseThem) {
    dir.write("vn.mnu", "A: Archive\n  true\nF5: Five\n  true\nSF2: Shifted\n  true\n"
                        "g: Git\n{\nS: Status\n  true\n}\n");
    MenuStore menu = read(dir / "vn.mnu");
    // Rows are 14 wide: the key padded to the longest key width plus one space, then the title,
    // and ">" at the right edge for a submenu entry.
    EXPECT_EQ(wide(UserMenuWindow::rowText(menu, 0, 14)), "A   Archive");
    EXPECT_EQ(wide(UserMenuWindow::rowText(menu, 3, 14)), "g   Git      >");

    // No key is queued, so the menu waits, is captured and then gets Esc, giving nullptr.
    const std::string shown =
        screenWhenWaiting([&] { EXPECT_EQ(UserMenuWindow::choose(menu), nullptr); });
    EXPECT_NE(shown.find(" User  Menu "), std::string::npos) << shown;
    EXPECT_NE(shown.find("SF2 Shifted"), std::string::npos) << shown;

    const struct {
        uint32_t key;
        int entry;
    } cases[] = {{'a', 0}, {'A', 0}, {kbF5, 1}, {kbShiftF2, 2}};
    // Letters match in either case; function keys match by code.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        screen.pushKey(c.key);
        EXPECT_EQ(UserMenuWindow::choose(menu), &menu.at(c.entry));
    }
    // G opens the submenu, Esc there returns to the menu, Enter on the
    // submenu entry opens it again and S chooses in it.
    ASSERT_TRUE(menu.at(3).submenu);
    screen.pushKeys({'G', kbEsc, kbEnter, 's'});
    EXPECT_EQ(UserMenuWindow::choose(menu), &menu.at(3).submenu->at(0));
}

TEST_F(UserMenuTest, EnterOnASubmenuEntryOpensItAndEscInItGoesBack) {
    dir.write("vn.mnu", "g: Git\n{\nS: Status\n  true\n}\nq: Quit\n  true\n");
    MenuStore menu = read(dir / "vn.mnu");
    // Enter opens Git, Esc returns, Down moves to Quit, and Enter chooses it.
    screen.pushKeys({kbEnter, kbEsc, kbDown, kbEnter});
    EXPECT_EQ(UserMenuWindow::choose(menu), &menu.at(1));
    // Esc in the submenu goes back, and a second Esc closes the menu with nothing chosen.
    screen.pushKeys({kbEnter, kbEsc, kbEsc});
    EXPECT_EQ(UserMenuWindow::choose(menu), nullptr);
}

// The runner performs cd itself: make runs in sub, and the panel stays there, marked for
// rereading.
TEST_F(UserMenuTest, CdThenMakeRunsInTheSubdirectoryAndLeavesThePanelThere) {
    dir.mkdir("sub");
    dir.write("sub/Makefile", "all:\n\tpwd > built.txt\n");
    addEntry("sub", true);
    EXPECT_EQ(run({L"cd sub", L"make"}), 0);
    EXPECT_EQ(readFile(dir / "sub/built.txt"), dir / "sub\n");
    EXPECT_EQ(wide(left.path), dir / "sub");
    EXPECT_TRUE(left.reread);
}

// "!" gives the cursor name quoted; cd must unquote it to the literal "a b$HOME".
TEST_F(UserMenuTest, CdToAQuotedNameFromAMacro) {
    dir.mkdir("a b$HOME");
    addEntry("a b$HOME", true);
    EXPECT_EQ(run({L"cd !", L"pwd > here.txt"}), 0);
    EXPECT_EQ(readFile(dir / "a b$HOME/here.txt"), dir / "a b$HOME\n");
}

// !t repeats the line for each tagged file in panel order and skips the untagged one; the line
// without it runs once.
TEST_F(UserMenuTest, PerFileLineRunsOncePerTaggedFileInPanelOrder) {
    for (const char* name : {"one", "two words", "three", "untagged"}) {
        dir.write(name, "");
        addEntry(name);
    }
    for (int k = 0; k < 3; ++k)
        left.entries[k]->tagged = 1;
    left.recountTags();
    EXPECT_EQ(run({L"echo !t >> list.txt", L"echo once >> once.txt"}), 0);
    EXPECT_EQ(readFile(dir / "list.txt"), "one\ntwo words\nthree\n");
    EXPECT_EQ(readFile(dir / "once.txt"), "once\n");
}

// b's run exits 3, so c is never echoed, yet the next line runs and the entry returns 0.
TEST_F(UserMenuTest, AFailingLineEndsItsRepetitionsAndTheNextLineRuns) {
    for (const char* name : {"a", "b", "c"}) {
        addEntry(name);
        left.entries[left.count - 1]->tagged = 1;
    }
    left.recountTags();
    EXPECT_EQ(run({L"echo !t >> seen.txt; case !t in b) exit 3;; esac", L"echo next > next.txt"}),
              0);
    EXPECT_EQ(readFile(dir / "seen.txt"), "a\nb\n");
    EXPECT_EQ(readFile(dir / "next.txt"), "next\n");
}

// !i is asked once even though the line repeats for two tagged files. The answer goes in as
// literal text, so MARK never appears.
TEST_F(UserMenuTest, PromptIsAskedOncePerLineAndEscCancelsTheEntry) {
    addEntry("f");
    for (const char* name : {"x", "y"}) {
        addEntry(name);
        left.entries[left.count - 1]->tagged = 1;
    }
    left.recountTags();
    int asked = 0;
    Westring shownPrompt;
    auto answer = [&](const Westring& prompt, Westring& text) {
        ++asked;
        shownPrompt = prompt;
        text = L"it's $(touch MARK)";
        return true;
    };
    EXPECT_EQ(run({L"echo !i\"Say:\" !t >> said.txt"}, answer), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(wide(shownPrompt), "Say:");
    EXPECT_EQ(readFile(dir / "said.txt"), "it's $(touch MARK) x\nit's $(touch MARK) y\n");
    EXPECT_FALSE(fileExists(dir / "MARK"));

    auto cancel = [](const Westring&, Westring&) { return false; };
    // Cancelling gives ECANCELED: the earlier line has already run, and neither that line nor any
    // later one runs.
    EXPECT_EQ(run({L"touch before", L"echo !i > never", L"touch after"}, cancel), ECANCELED);
    EXPECT_TRUE(fileExists(dir / "before"));
    EXPECT_FALSE(fileExists(dir / "never"));
    EXPECT_FALSE(fileExists(dir / "after"));
}

// ask returns true with the typed text on Enter, and false on Esc.
TEST_F(UserMenuTest, PromptBoxTakesTheTypedTextAndEscCancels) {
    Westring answer;
    screen.pushText("hello");
    screen.pushKey(kbEnter);
    EXPECT_TRUE(UserMenuWindow::ask(L"Name:", answer));
    EXPECT_EQ(wide(answer), "hello");
    screen.pushText("x");
    screen.pushKey(kbEsc);
    EXPECT_FALSE(UserMenuWindow::ask(L"Name:", answer));
}

// quoted is set whenever quotes or a backslash escape were removed. In double quotes a backslash
// drops only before characters such as '"', so "\x" keeps it.
TEST_F(UserMenuTest, UnquoteReadsWordsAsTheShellDoes) {
    const struct {
        const wchar_t* word;
        const char* text;
        bool quoted;
    } cases[] = {
        {L"plain", "plain", false},    {L"'a b'", "a b", true},
        {L"'it'\\''s'", "it's", true}, {L"\"a \\\"b\\\" \\x\"", "a \"b\" \\x", true},
        {L"a\\ b", "a b", true},
    };
    for (const auto& c : cases) {
        bool quoted = false;
        EXPECT_EQ(wide(UserMenuRunner::unquote(c.word, quoted)), c.text);
        EXPECT_EQ(quoted, c.quoted);
    }
}

} // namespace

namespace {

// Every macro, with hostile names in both panels, their directories and the
// prompt's answer, through the whole runner and the shell: a payload would
// create the marker file.
TEST_F(UserMenuTest, HostileNamesThroughEveryMacroRunNothingElse) {
    const char* const names[] = {
        "$(touch MARK)",
        "`touch MARK`",
        "a;touch MARK",
        "'; touch MARK; '",
        "\"; touch MARK; \"",
        "x\\'$(touch MARK)",
        "a\ntouch MARK",
        "-rf",
        "--checkpoint-action=exec=touch MARK",
    };
    // Every macro appears bare and inside quoting contexts. Output goes to /dev/null, and "; true"
    // makes the line succeed even when cat fails.
    const wchar_t* line = L"cat !f !F !l !lf !L !Lf !p !s !P !S !@ !i !t !tx !x ! !n !! "
                          L"\"!f\" '!F' \"$(echo !p)\" `echo !S` > /dev/null 2>&1; true";
    int round = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The round number keeps each iteration's directory names distinct.
        const std::string leftName = "L" + std::to_string(round) + name;
        const std::string rightName = "R" + std::to_string(round++) + name;
        const std::string leftDir = dir.mkdir(leftName);
        const std::string rightDir = dir.mkdir(rightName);
        // Each directory holds a file of the same hostile name, so the name exists where the
        // macros point.
        dir.write(leftName + "/" + name, "x");
        dir.write(rightName + "/" + name, "x");
        left.freeEntries();
        right.freeEntries();
        left.path = wpath(leftDir);
        right.path = wpath(rightDir);
        addEntry(name);
        left.entries[0]->tagged = 1;
        left.recountTags();
        // The right panel gets its own tagged entry of that name, so the other-panel macros have
        // something to expand.
        entry* other = entry::create(wpath(name).c_str());
        other->tagged = 1;
        right.append(other);
        right.recountTags();
        // The prompt's answer is the hostile name too.
        auto answer = [&](const Westring&, Westring& text) {
            text = wpath(name);
            return true;
        };
        EXPECT_EQ(run({line}, answer), 0);
        // MARK is sought in both panel directories and in dir, wherever a payload could run.
        for (const std::string& where : {leftDir, rightDir, dir.path()})
            EXPECT_FALSE(fileExists(where + "/MARK")) << where;
    }
}

} // namespace
