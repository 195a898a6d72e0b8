/*
 * Tests the expansion of "!" macros in command templates: each macro inserts a shell-quoted name,
 * path or list file. It also covers the quoting helpers, the separate-session template and how the
 * child environment is built from layered tables. The fixture's left panel sits in /home/u/dir on
 * report.final.txt, and the right panel sits in / on "b c". The expand helper fills in both panels
 * and a file name of it's.c, and requires expansion to succeed. Names are inserted only after "$"
 * variables are expanded, so file names are never read by the shell as syntax.
 */
#include "processes/CommandMacros.h"
#include "processes/ChildEnvironment.h"
#include "processes/CommandActions.h"
#include "processes/ShellQuote.h"
#include "tests/processes/ProcessTestFixture.h"

namespace {

class CommandMacrosTest : public test::ProcessTest {
protected:
    CommandMacrosTest() {
        left.path = L"/home/u/dir";
        right.path = L"/";
        addEntry("report.final.txt");
        entry* other = entry::create(L"b c");
        right.append(other);
    }
    // Every expansion made through this helper must return 0; the error paths are tested with
    // CommandMacros::expand directly.
    std::string expand(const wchar_t* text, CommandMacros::Mode mode = CommandMacros::kNormal) {
        CommandMacros::Context context;
        context.active = &left;
        context.other = &right;
        context.fileName = L"it's.c";
        Westring out;
        EXPECT_EQ(CommandMacros::expand(text, context, mode, out), 0);
        return wide(out);
    }
};

TEST_F(CommandMacrosTest, MacrosInsertQuotedNamesAndPaths) {
    sessionEnvironment().set("VARNEL_MACRO_TEST", "val");
    struct Case {
        const wchar_t* text;
        CommandMacros::Mode mode;
        const char* expected;
    } cases[] = {
        {L"vi !", CommandMacros::kNormal, "vi 'report.final.txt'"},
        {L"vi", CommandMacros::kAssociation, "vi 'report.final.txt'"},
        {L"", CommandMacros::kAssociation, "'report.final.txt'"},
        {L"zip !.zip !", CommandMacros::kNormal, "zip 'report.final.txt'.zip 'report.final.txt'"},
        {L"cc !f -o !x", CommandMacros::kNormal,
         "cc '/home/u/dir/report.final.txt' -o 'report.final'"},
        {L"cp ! !S", CommandMacros::kNormal, "cp 'report.final.txt' '/'"},
        {L"ls !p !s !P", CommandMacros::kNormal, "ls '/home/u/dir' '/home/u/dir/' '/'"},
        {L"diff !f !F", CommandMacros::kNormal, "diff '/home/u/dir/report.final.txt' '/b c'"},
        {L"echo !! !n done", CommandMacros::kNormal, "echo !  done"},
        {L"gcc !t -o !tx", CommandMacros::kNormal, "gcc 'it'\\''s.c' -o 'it'\\''s'"},
        {L"vi \"!\"", CommandMacros::kNormal, "vi \"\"'report.final.txt'\"\""},
        {L"sh -c 'cat !'", CommandMacros::kNormal, "sh -c 'cat '\\''report.final.txt'\\'''"},
        // A backslash inside single quotes escapes nothing: the quote is closed.
        {L"tr '\\' '/' < !", CommandMacros::kNormal, "tr '\\' '/' < 'report.final.txt'"},
        {L"echo $VARNEL_MACRO_TEST/$NOT_SET_HERE !l", CommandMacros::kNormal,
         "echo val/$NOT_SET_HERE 'report.final.txt'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Westring(c.text).toUtf8().c_str());
        EXPECT_EQ(expand(c.text, c.mode), c.expected);
    }
    sessionEnvironment().remove("VARNEL_MACRO_TEST");
}

TEST_F(CommandMacrosTest, NamesAreNeverExpandedOrSplitByTheShell) {
    // Names are inserted after the template's "$" expansion and quoted.
    left.freeEntries();
    addEntry("$HOME;$(touch x)");
    EXPECT_EQ(expand(L"cat"), "cat");
    // In normal mode a macro-free template gets no name added. In association mode the name goes
    // in quoted, so its "$" and "$(" stay literal.
    EXPECT_EQ(expand(L"cat", CommandMacros::kAssociation), "cat '$HOME;$(touch x)'");
}

TEST_F(CommandMacrosTest, TaggedNamesAreListedAndUntagged) {
    left.freeEntries();
    addEntry("a b");
    addEntry("c");
    addEntry("d");
    left.entries[0]->tagged = 1;
    left.entries[2]->tagged = 1;
    left.recountTags();
    bool perFile = true;
    CommandMacros::Context context;
    context.active = &left;
    Westring out;
    EXPECT_EQ(
        CommandMacros::expand(L"tar cf x.tar !l", context, CommandMacros::kScan, out, &perFile), 0);
    EXPECT_FALSE(perFile);
    EXPECT_EQ(left.taggedCount, 2); // the scan changes nothing
    EXPECT_EQ(CommandMacros::expand(L"tar cf x.tar !l", context, CommandMacros::kNormal, out), 0);
    // Entries 0 and 2, "a b" and "d", were tagged. The expansion lists them quoted and then untags
    // them, so the count drops to 0.
    EXPECT_EQ(wide(out), "tar cf x.tar 'a b' 'd'");
    EXPECT_EQ(left.taggedCount, 0);
}

TEST_F(CommandMacrosTest, InputMacroAsksOnceAndCanCancel) {
    CommandMacros::Context context;
    context.active = &left;
    int asked = 0;
    context.ask = [&](const Westring& prompt, Westring& answer) {
        ++asked;
        EXPECT_EQ(wide(prompt), "Archive name");
        answer = L"my file";
        return true;
    };
    Westring out;
    EXPECT_EQ(
        CommandMacros::expand(L"zip !i\"Archive name\" !", context, CommandMacros::kNormal, out),
        0);
    EXPECT_EQ(wide(out), "zip 'my file' 'report.final.txt'");
    EXPECT_EQ(CommandMacros::expand(L"echo !i", context, CommandMacros::kNormal, out), 0);
    // The second expansion, with the same context, does not ask again.
    EXPECT_EQ(asked, 1);
    CommandMacros::Context cancelled;
    cancelled.ask = [](const Westring&, Westring&) { return false; };
    // A cancelled prompt makes expand return ECANCELED.
    EXPECT_EQ(CommandMacros::expand(L"echo !i", cancelled, CommandMacros::kNormal, out), ECANCELED);
}

TEST_F(CommandMacrosTest, ListFileHoldsQuotedNames) {
    const struct {
        std::string tmp;
        std::string directory; // where the list file is made
    } cases[] = {
        {dir.path(), dir.path()}, {"", "/tmp"}, // an empty TMP names no directory
    };
    const char* temp = getenv("TEMP");
    const std::string savedTemp = temp ? temp : "";
    // TEMP is unset first so that only TMP decides where the list file goes. It is restored at the
    // end.
    unsetenv("TEMP");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmp);
        setenv("TMP", c.tmp.c_str(), 1);
        CommandMacros::Context context;
        context.active = &left;
        Westring out;
        // @!@ is replaced by the path of a new list file, quoted.
        EXPECT_EQ(CommandMacros::expand(L"arc a @!@", context, CommandMacros::kNormal, out), 0);
        unsetenv("TMP");
        const std::string line = wide(out);
        ASSERT_EQ(line.rfind("arc a @'", 0), 0u) << line;
        // The prefix "arc a @'" is 8 characters and the closing quote is 1, so removing 9
        // characters leaves just the path.
        const std::string path = line.substr(8, line.size() - 9);
        EXPECT_EQ(path.rfind(c.directory + "/vnlst", 0), 0u) << path;
        // The list file holds each name shell-quoted, and each line ends in CRLF.
        EXPECT_EQ(test::readFile(path), "'report.final.txt'\r\n");
        unlink(path.c_str());
    }
    if (!savedTemp.empty()) setenv("TEMP", savedTemp.c_str(), 1);
}

TEST(CommandMacroNames, WithoutExtension) {
    const struct {
        const wchar_t* name;
        const char* stem;
    } cases[] = {
        {L"report.final.txt", "report.final"},
        {L"noext", "noext"},
        {L".profile", ".profile"}, // a leading dot starts no extension
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CommandMacros::withoutExtension(c.name).toUtf8().c_str(), c.stem);
}

TEST(ShellQuoteTest, QuotesEverything) {
    EXPECT_EQ(std::string(ShellQuote::quote(L"plain").toUtf8().c_str()), "'plain'");
    EXPECT_EQ(std::string(ShellQuote::quote(L"a;b $(c) `d`").toUtf8().c_str()), "'a;b $(c) `d`'");
    // Every string is single-quoted, even a plain one, and an embedded quote becomes '\''.
    EXPECT_EQ(std::string(ShellQuote::quote(L"it's").toUtf8().c_str()), "'it'\\''s'");
    EXPECT_EQ(std::string(ShellQuote::quote(L"-rf").toUtf8().c_str()), "'-rf'");
    // asArgument puts "./" in front of a name that starts with "-", instead of quoting it, so a
    // program does not read it as an option.
    EXPECT_EQ(std::string(ShellQuote::asArgument(L"-rf").toUtf8().c_str()), "./-rf");
}

TEST(SeparateSession, TemplateTakesTheCommand) {
    EXPECT_EQ(
        std::string(
            CommandActions::separateSession(L"gnome-terminal -x ! &", L"top").toUtf8().c_str()),
        "gnome-terminal -x top &");
    EXPECT_EQ(std::string(CommandActions::separateSession(L"xterm -e", L"top").toUtf8().c_str()),
              "xterm -e top");
}

TEST(ChildEnvironmentTest, LayersPathAppendTermAndShell) {
    EnvironmentTable process;
    process.set("PATH", "/bin:/usr/bin");
    process.set("A", "process");
    process.set("TERM", "dumb");
    EnvironmentTable config(&process);
    config.set("A", "config");
    config.set("B", "config");
    EnvironmentTable session(&config);
    session.set("B", "session");
    ChildEnvironment environment(session, "/opt/extra");
    // Tables chain to their parents: session overrides config, which overrides process.
    EXPECT_STREQ(environment.lookup("A"), "config");
    EXPECT_STREQ(environment.lookup("B"), "session");
    // The extra directory is added to the end of the inherited PATH, TERM is set to xterm, and the
    // shell defaults to /bin/sh when SHELL is unset.
    EXPECT_STREQ(environment.lookup("PATH"), "/bin:/usr/bin:/opt/extra");
    EXPECT_STREQ(environment.lookup("TERM"), "xterm");
    EXPECT_EQ(environment.shell(), "/bin/sh");
    session.set("SHELL", "/bin/bash");
    EXPECT_EQ(ChildEnvironment(session, "").shell(), "/bin/bash");
    // extendedPath does not double the colon when the PATH already ends in one, and an empty PATH
    // becomes just the added directory.
    EXPECT_EQ(ChildEnvironment::extendedPath("/bin:", "/x"), "/bin:/x");
    EXPECT_EQ(ChildEnvironment::extendedPath("", "/x"), "/x");
    char* const* envp = environment.envp();
    int count = 0;
    while (envp[count])
        ++count;
    // Four names are set across the three layers when the environment is built, and envp holds
    // four entries, so an overridden name appears only once.
    EXPECT_EQ(count, 4);
}

} // namespace
