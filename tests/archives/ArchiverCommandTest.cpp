/*
 * Checks how archiver command lines are built from templates and run, with the ArchiveHooks
 * swapped for doubles that SetUp installs and TearDown restores. shellQuote quotes in single
 * quotes, findOnlyZip answers as if only zip and 7zz were on the PATH, and Recorder::run records
 * each line instead of running it. build, nameEntry and resolveProgram are checked on literal
 * inputs, and ArchiverRun::run and runWords on a filled TPanel for list files, splitting of long
 * lines and the exit code returned. TMP points at m_temp so list files and temporaries can be
 * looked for there.
 */
#include "archives/ArchiverCommand.h"
#include "archives/ArchiveHooks.h"
#include "archives/ArchiveRedirect.h"
#include "archives/ArchiveTemp.h"
#include "archives/ArchiverRun.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"
#include "tests/archives/ListingHelpers.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string u(const Westring& text) {
    return text.toUtf8().c_str();
}

// The runs an archiver template makes, recorded instead of run; a list
// file is read while it still exists.
struct Recorder {
    // Every line passed to run, and the text of each list file named in one, across the test;
    // SetUp clears both.
    static std::vector<std::string> lines;
    static std::vector<std::string> listFiles;
    static int run(const Westring& line, TPanel&) {
        std::string text = u(line);
        lines.push_back(text);
        // A list file appears in the line as @'path'; it is read here because the runner removes
        // it after the run.
        size_t at = text.find("@'");
        if (at != std::string::npos) {
            std::string path = text.substr(at + 2, text.find('\'', at + 2) - at - 2);
            listFiles.push_back(test::readFile(path));
            struct stat status {};
            EXPECT_EQ(stat(path.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0600u) << "list files are private";
        }
        // Runs return 1, 2, 0, 1 and so on in turn: one run gives 1, and two or more runs give 2,
        // which the tests expect as the result.
        return int(lines.size()) % 3; // some runs fail, the highest code wins
    }
};
std::vector<std::string> Recorder::lines;
std::vector<std::string> Recorder::listFiles;

Westring shellQuote(const Westring& text) {
    Westring out = L"'";
    for (int i = 0; i < text.length(); ++i)
        out += text[i] == L'\'' ? Westring(L"'\\''") : Westring(Westring() + text[i]);
    return out + L"'";
}

// A PATH with zip and 7zip's "7zz" only.
Westring findOnlyZip(const Westring& name) {
    for (const wchar_t* known : {L"zip", L"7zz"})
        if (name.sameAs(known)) return Westring(L"/usr/bin/") + known;
    return Westring();
}

class ArchiverCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = archiveHooks();
        archiveHooks().quote = shellQuote;
        archiveHooks().findProgram = findOnlyZip;
        archiveHooks().run = Recorder::run;
        Recorder::lines.clear();
        Recorder::listFiles.clear();
        setenv("TMP", m_temp.path().c_str(), 1);
    }
    void TearDown() override {
        archiveHooks() = m_saved;
        unsetenv("TMP");
    }
    // A panel with the given entries (a trailing "/" makes a directory),
    // the first `tagged` of them tagged.
    void fill(const std::vector<std::string>& names, int tagged) {
        for (const std::string& name : names) {
            bool directory = name.back() == '/';
            // A directory's trailing slash is cut off, because the bool counts as 1 in the length.
            Westring wide = Westring::fromUtf8(name.substr(0, name.size() - directory).c_str());
            entry* e = entry::create(wide.c_str());
            e->attributes = directory ? kEntryDirectory : 0;
            e->tagged = int(m_panel.count) < tagged;
            m_panel.append(e);
        }
        // recountTags brings taggedCount in line with the flags set above.
        m_panel.recountTags();
    }
    ArchiveHooks m_saved;
    test::TempDir m_temp;
    TPanel m_panel;
};

TEST_F(ArchiverCommandTest, TemplatesTakeTheArchiveAndTheFilesQuotedWhole) {
    // A template without %a or %f gets the archive and the files appended; %a between double
    // quotes ends up as the single-quoted path between two empty double-quoted strings; an empty
    // file list adds nothing after the archive.
    struct Case {
        const wchar_t* templateText;
        const wchar_t* files;
        const char* expected;
    } cases[] = {
        {L"unzip --z", L"'a b'", "unzip --z '/t/x y.zip' 'a b'"},
        {L"gzip -c %f > %a", L"'f'", "gzip -c 'f' > '/t/x y.zip'"},
        {L"tool \"%a\" -- %f", L"", "tool \"\"'/t/x y.zip'\"\" -- "},
        {L"zip -d", L"", "zip -d '/t/x y.zip'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u(ArchiverCommand::build(c.templateText, L"/t/x y.zip", c.files)), c.expected);
}

TEST(ArchiveRedirectTest, TemplatesThatWriteTheArchiveThroughTheShellAreKnown) {
    // Only an unquoted > directly before %a counts as writing the archive; > inside quotes, > to
    // another word, and an archive that is only read do not.
    struct Case {
        const wchar_t* templateText;
        bool writes;
    } cases[] = {
        {L"gzip -c %f > %a", true},     {L"bzip2 -c %f >%a", true},
        {L"gzip -dc %a > %f", false},   {L"zip %a %f", false},
        {L"tool '> %a'", false},        {L"tool > out %a", false},
        {L"tool \">\" %a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchiveRedirect::writesArchive(c.templateText), c.writes)
            << u(c.templateText);
}

TEST_F(ArchiverCommandTest, TheProgramIsFoundAlongThePath) {
    // A program found on the PATH is replaced by its quoted full path, one not found, like rar, is
    // left as written, and 7z is looked for as 7zz.
    EXPECT_EQ(u(ArchiverCommand::resolveProgram(L"zip -r")), "'/usr/bin/zip' -r");
    EXPECT_EQ(u(ArchiverCommand::resolveProgram(L"rar a -std")), "rar a -std");
    EXPECT_EQ(u(ArchiverCommand::resolveProgram(L"7z x")), "'/usr/bin/7zz' x")
        << "Debian's name for the program";
    EXPECT_EQ(u(ArchiverCommand::resolveProgram(L"7za x")), "7za x")
        << "only the default programs have other names";
}

TEST_F(ArchiverCommandTest, EntriesAreNamedByTheDirectorySpec) {
    struct Case {
        const wchar_t* name;
        bool directory;
        const char* spec;
        bool listFile;
        const char* expected;
    } cases[] = {
        {L"a b.txt", false, "! !\\*", false, "'docs/a b.txt'"},
        {L"sub", true, "! !\\*", false, "'docs/sub' 'docs/sub'\\*"},
        {L"sub", true, "! !\\*", true, "docs/sub\ndocs/sub\\*"},
        {L"it's", false, "!", false, "'docs/it'\\''s'"},
    };
    // A directory is named by the spec, with ! standing for its prefixed path, so ! !\* gives the
    // path and the path followed by \*; a file is named by its path alone. In list-file form the
    // words are unquoted, one per line.
    for (const Case& c : cases)
        EXPECT_EQ(
            u(ArchiverCommand::nameEntry(c.name, c.directory, L"docs/", c.spec, c.listFile, false)),
            c.expected);
    EXPECT_EQ(u(ArchiverCommand::nameEntry(L"-rf", false, L"", "!", false, false)), "'./-rf'")
        << "a name is never read as an option";
    // With the last argument true, the prefix's backslashes come out as slashes.
    EXPECT_EQ(u(ArchiverCommand::nameEntry(L"x", false, L"a\\b\\", "!", true, true)), "a/b/x");
}

TEST_F(ArchiverCommandTest, ThreeTaggedMembersGoIntoAListFileOfThreeLines) {
    // Four entries, the first three tagged, among them the directory dir.
    fill({"one", "two words", "dir/", "left"}, 3);
    TArchiverDefinition rar = TArchiverDefinition::defaults(TArchiverDefinition::kRar);
    int result =
        ArchiverRun::run(rar.Extract, L"/t/a.rar", L"", m_panel, rar, ArchiverRun::kExtract);
    ASSERT_EQ(Recorder::lines.size(), 1u);
    EXPECT_EQ(Recorder::lines[0].rfind("rar x -std '/t/a.rar' @'", 0), 0u) << Recorder::lines[0];
    ASSERT_EQ(Recorder::listFiles.size(), 1u);
    // dir is written as dir\*, and left, untagged, is not in the list.
    EXPECT_EQ(Recorder::listFiles[0], "one\ntwo words\ndir\\*\n");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(m_panel.taggedCount, 0) << "named entries are untagged";
    // The tag a named entry had is kept in previousTag.
    EXPECT_EQ(m_panel.entries[0]->previousTag, 1);
    DIR* dir = opendir(m_temp.path().c_str());
    ASSERT_NE(dir, nullptr);
    int left = 0;
    // Counts names not starting with a dot, which also leaves out . and ..
    while (dirent* d = readdir(dir))
        left += d->d_name[0] != '.';
    closedir(dir);
    EXPECT_EQ(left, 0) << "the list file is removed after the run";
}

TEST_F(ArchiverCommandTest, LongTaggedListsAreSplitAtTheLineLimit) {
    std::vector<std::string> names;
    // 60 names of 36 or 37 bytes, each quoted on the line, too many for one line of at most
    // kMaxLine.
    for (int i = 0; i < 60; ++i)
        names.push_back("member-with-a-rather-long-name-" + std::to_string(i) + ".txt");
    fill(names, 60);
    TArchiverDefinition zip = TArchiverDefinition::defaults(TArchiverDefinition::kZip);
    int result =
        ArchiverRun::run(zip.Extract, L"/t/a.zip", L"", m_panel, zip, ArchiverRun::kExtract);
    ASSERT_GE(Recorder::lines.size(), 2u);
    std::string all;
    for (const std::string& line : Recorder::lines) {
        EXPECT_LE(line.size(), size_t(ArchiverRun::kMaxLine));
        EXPECT_EQ(line.rfind("unzip --z '/t/a.zip' '", 0), 0u);
        all += line;
    }
    for (const std::string& name : names)
        EXPECT_NE(all.find("'" + name + "'"), std::string::npos) << name;
    EXPECT_EQ(result, 2);
    // Members named for a command's local copies are split the same way.
    Recorder::lines.clear();
    std::vector<Westring> words;
    for (const std::string& name : names)
        words.push_back(ArchiverCommand::word(Westring::fromUtf8(name.c_str())));
    ArchiverRun::runWords(zip.Extract, L"/t/a.zip", words, m_panel);
    ASSERT_GE(Recorder::lines.size(), 2u);
    all.clear();
    for (const std::string& line : Recorder::lines) {
        EXPECT_LE(line.size(), size_t(ArchiverRun::kMaxLine));
        all += line;
    }
    for (const std::string& name : names)
        EXPECT_NE(all.find("'" + name + "'"), std::string::npos) << name;
}

TEST_F(ArchiverCommandTest, TemporaryNamesAreNewPrivateAndRemoved) {
    Westring first, second;
    // Two directories made in the same place must get different names, private to the owner, with
    // VN# in the name.
    ASSERT_EQ(ArchiveTemp::makeDirectory(Westring::fromUtf8(m_temp.path().c_str()), first), 0);
    ASSERT_EQ(ArchiveTemp::makeDirectory(Westring::fromUtf8(m_temp.path().c_str()), second), 0);
    EXPECT_FALSE(first.sameAs(second));
    struct stat status {};
    ASSERT_EQ(stat(u(first).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_NE(u(first).find("/VN#"), std::string::npos);
    // A tree with a read-only directory and a link out of it goes whole,
    // and the link's target stays.
    std::string target = m_temp.write("target.txt", "keep");
    ASSERT_EQ(mkdir((u(first) + "/ro").c_str(), 0755), 0);
    ASSERT_EQ(symlink(target.c_str(), (u(first) + "/ro/link").c_str()), 0);
    ASSERT_EQ(chmod((u(first) + "/ro").c_str(), 0555), 0);
    // removeAll is expected to remove both directories, the read-only one inside included, without
    // following the link to target.txt.
    ArchiveTemp::removeAll();
    EXPECT_FALSE(test::fileExists(u(first)));
    EXPECT_FALSE(test::fileExists(u(second)));
    EXPECT_EQ(test::readFile(target), "keep");
}

} // namespace
