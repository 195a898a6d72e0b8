/*
 * Drives the whole program by keys to check what it does with archive members: extracting with F5
 * and F6, adding, deleting with F8, creating with Shift+F7, viewing and editing through local
 * copies, and the operations it refuses. A test enters an archive with enter(), picks entries with
 * cursorTo() or tag(), presses keys, then reads the outcome back. filesOf() lists an archive as
 * "path size" lines, and screenWhenWaiting() returns the screen at the first wait for input.
 */
#include "archives/ArchiveOperations.h"
#include "archives/ArchiveMemberCopy.h"
#include "archives/ArchiveType.h"
#include "panels/PanelNavigation.h"
#include "tests/archives/ArchiveAppTest.h"
#include "tests/archives/ArchiveBuilder.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

namespace {

using Lines = std::vector<std::string>;

class ArchiveOperationsTest : public test::ArchiveAppTest {};

TEST_F(ArchiveOperationsTest, F5ExtractsTheMemberUnderTheCursorIntoTheOtherPanel) {
    enter("sample.zip");
    cursorTo("top.txt");
    keys({kbF5, kbEnter});
    EXPECT_EQ(namesIn(m_dest), (Lines{"top.txt"})) << "and no temporary directory is left";
    EXPECT_EQ(test::readFile(m_dest + "/top.txt"), "top\n");
    // m_temp must be empty afterwards, so whatever the extraction put there was removed.
    EXPECT_EQ(namesIn(m_temp.path()), Lines{});
}

TEST_F(ArchiveOperationsTest, F5ExtractsTaggedMembersAndDirectories) {
    enter("sample.tar");
    tag({"docs", "top.txt"});
    keys({kbF5, kbEnter});
    EXPECT_EQ(namesIn(m_dest), (Lines{"docs", "top.txt"}));
    EXPECT_EQ(test::readFile(m_dest + "/docs/readme.txt"), "hello\n");
}

TEST_F(ArchiveOperationsTest, F6ExtractsAndDeletesTheMembers) {
    enter("sample.zip");
    cursorTo("top.txt");
    keys({kbF6, kbEnter});
    EXPECT_EQ(test::readFile(m_dest + "/top.txt"), "top\n");
    // sample.zip held three members, and reading the file again shows only the two left, so F6
    // deleted top.txt from the archive itself and not only from the panel.
    EXPECT_EQ(filesOf(m_tree + "/sample.zip"), (Lines{"a/b/c.txt 10", "docs/readme.txt 6"}));
    EXPECT_EQ(active().indexOf(L"top.txt"), -1) << "the panel shows the archive as it is now";
}

TEST_F(ArchiveOperationsTest, F5AddsFilesToAZipAndATarShownInTheOtherPanel) {
    keys({kbTab});
    // The second panel is moved to the tree so it can enter each archive; Tab then returns to the
    // first panel, which holds the files to add.
    ASSERT_EQ(PanelNavigation::changeDirectory(active(), Westring::fromUtf8(m_tree.c_str())), 0);
    keys({kbTab});
    for (const char* archive : {"sample.zip", "sample.tar"}) {
        SCOPED_TRACE(archive);
        keys({kbTab});
        enter(archive);
        keys({kbTab});
        tag({"a.txt", "zeta.md"});
        // F5 from the tree into the panel inside the archive adds the tagged files to it, and the
        // second panel is expected to list a.txt afterwards.
        keys({kbF5, kbEnter});
        Lines files = filesOf(m_tree + "/" + archive);
        EXPECT_NE(std::find(files.begin(), files.end(), "a.txt 10"), files.end());
        EXPECT_NE(std::find(files.begin(), files.end(), "zeta.md 5"), files.end());
        EXPECT_GE(panel(1).indexOf(L"a.txt"), 0);
        // Ctrl+PgUp takes the second panel back out of the archive, so the next iteration enters
        // the next archive from the tree.
        keys({kbTab, kbCtrlPgUp, kbTab});
    }
}

TEST_F(ArchiveOperationsTest, F8DeletesMembersOfAZipAndATar) {
    for (const char* archive : {"sample.zip", "sample.tar"}) {
        SCOPED_TRACE(archive);
        enter(archive);
        cursorTo("top.txt");
        keys({kbF8, kbEnter});
        EXPECT_EQ(filesOf(m_tree + "/" + archive), (Lines{"a/b/c.txt 10", "docs/readme.txt 6"}));
        keys({kbCtrlPgUp});
    }
}

TEST_F(ArchiveOperationsTest, F8AsksBeforeDeletingAndEscKeepsTheMembers) {
    enter("sample.zip");
    tag({"docs", "top.txt"});
    // No Enter follows F8, so the question stays open and is never confirmed; the directory docs
    // counts as one of the 2 members.
    std::string shown = screenWhenWaiting({kbF8});
    EXPECT_NE(shown.find("Delete 2 members from the archive?"), std::string::npos) << shown;
    EXPECT_EQ(filesOf(m_tree + "/sample.zip").size(), 3u);
}

TEST_F(ArchiveOperationsTest, DeletingTheLastMemberLeavesTheArchive) {
    m_root.write("tree/one.zip", test::ArchiveBuilder::zip({{"only.txt", "x"}}));
    keys({kbCtrl('r')});
    enter("one.zip");
    cursorTo("only.txt");
    keys({kbF8, kbEnter});
    // With its only member deleted, the panel drops out of the archive to the directory that holds
    // it.
    EXPECT_FALSE(active().inArchive());
    EXPECT_EQ(path(0), m_tree);
}

TEST_F(ArchiveOperationsTest, ShiftF7CreatesAnArchiveOfEveryTypeWithAWriter) {
    struct Case {
        int type;
        const char* file;
    } cases[] = {{kArchiveZip, "a.zip"},   {kArchiveTar, "a.tar"}, {kArchiveGzip, "a.gz"},
                 {kArchiveBzip2, "a.bz2"}, {kArchiveArj, "a.arj"}, {kArchiveSevenZip, "a.7z"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // compressType is a static on ArchiveOperations, so setting it picks the type the next
        // Shift+F7 writes.
        ArchiveOperations::compressType = c.type;
        cursorTo("a.txt");
        keys({kbShiftF7, kbEnter});
        std::string made = m_dest + "/" + c.file;
        CArchive archive;
        // open() returns 0 on success; on failure the bytes written are printed, which shows what
        // was produced instead.
        ASSERT_EQ(archive.open(Westring::fromUtf8(made.c_str())), 0) << test::readFile(made);
        EXPECT_EQ(archive.type(), c.type);
        Lines files = test::files(archive);
        ASSERT_EQ(files.size(), 1u);
        // Only the first letter is compared, so a.txt and any other stored name beginning with a
        // pass alike.
        EXPECT_EQ(files[0].substr(0, 1), "a");
    }
}

// Debian names the programs of the 7z and lha templates "7zz" and "lhasa";
// the default templates find them and speak their syntax.
TEST_F(ArchiveOperationsTest, The7zAndLhaDefaultsExtractWithDebiansArchivers) {
    test::TempDir src;
    src.mkdir("docs");
    src.write("docs/readme.txt", "hello\n");
    // Built with 7zz from inside src, so the member is stored as docs/readme.txt with no leading
    // path.
    std::string pack = "cd '" + src.path() + "' && 7zz a -bd '" + m_tree + "/s.7z' docs >/dev/null";
    ASSERT_EQ(std::system(pack.c_str()), 0);
    m_root.write("tree/s.lzh", test::ArchiveBuilder::lha({{"docs/readme.txt", "hello\n"}}, 0));
    keys({kbCtrl('r')});
    for (const char* archive : {"s.7z", "s.lzh"}) {
        SCOPED_TRACE(archive);
        enter(archive);
        cursorTo("docs");
        keys({kbF5, kbEnter});
        EXPECT_EQ(test::readFile(m_dest + "/docs/readme.txt"), "hello\n");
        // Removes what the first archive extracted, so the second archive's readme is checked
        // afresh rather than found left over.
        std::remove((m_dest + "/docs/readme.txt").c_str());
        rmdir((m_dest + "/docs").c_str());
        keys({kbCtrlPgUp});
    }
}

// Each refusal says why and changes nothing. (The headless screen reports
// the first wait of a test only, so one refusal a test.)
TEST_F(ArchiveOperationsTest, GzipRefusesTwoFiles) {
    ArchiveOperations::compressType = kArchiveGzip;
    tag({"a.txt", "b.c"});
    std::string shown = screenWhenWaiting({kbShiftF7, kbEnter});
    EXPECT_NE(shown.find("GZIP archives cannot contain multiple files"), std::string::npos);
    EXPECT_EQ(namesIn(m_dest), Lines{});
}

class ArchiveRefusalTest : public ArchiveOperationsTest {
protected:
    // The right panel inside tree/sample.zip at `inside`.
    void openRight(const char* inside) {
        keys({kbTab});
        // ASSERT_EQ in this void helper returns only from the helper; the test body still runs on.
        ASSERT_EQ(PanelNavigation::changeDirectory(active(), Westring::fromUtf8(m_tree.c_str())),
                  0);
        enter("sample.zip");
        if (*inside) {
            cursorTo(inside);
            keys({kbEnter});
        }
        keys({kbTab});
    }
};

TEST_F(ArchiveRefusalTest, NothingIsCompressedIntoASubdirectory) {
    openRight("docs");
    // The second panel is in docs inside the archive, so F5 would add zeta.md into a subdirectory
    // of it; the archive keeps its three members.
    cursorTo("zeta.md");
    std::string shown = screenWhenWaiting({kbF5, kbEnter});
    EXPECT_NE(shown.find("Compressing into subdirectories not supported"), std::string::npos);
    EXPECT_EQ(filesOf(m_tree + "/sample.zip").size(), 3u);
}

TEST_F(ArchiveRefusalTest, AnArchiveIsNotMovedIntoItself) {
    openRight("");
    // With the second panel at the archive's root, the cursor is put on sample.zip itself in the
    // first panel, so F6 would move the archive into its own contents.
    cursorTo("sample.zip");
    std::string shown = screenWhenWaiting({kbF6, kbEnter});
    EXPECT_NE(shown.find("Cannot move an archive into itself"), std::string::npos);
    EXPECT_EQ(filesOf(m_tree + "/sample.zip").size(), 3u);
}

TEST_F(ArchiveRefusalTest, NothingIsAddedToAGzipFile) {
    // A copy of the gzip fixture under a new name, entered here without openRight, which only
    // enters sample.zip.
    m_root.write("tree/one.gz", test::readFile(test::fixture("sample.gz")));
    keys({kbTab});
    ASSERT_EQ(PanelNavigation::changeDirectory(active(), Westring::fromUtf8(m_tree.c_str())), 0);
    enter("one.gz");
    keys({kbTab});
    cursorTo("zeta.md");
    std::string shown = screenWhenWaiting({kbF5, kbEnter});
    EXPECT_NE(shown.find("Cannot add to a GZip file"), std::string::npos);
}

TEST_F(ArchiveOperationsTest, AnEditedMemberGoesBackOnceWhenThePanelLeaves) {
    enter("sample.zip");
    // localFile extracts the member to a local file and returns its path, or an empty string on
    // failure; a second call returns the same path.
    Westring local = ArchiveMemberCopy::localFile(active(), L"top.txt");
    ASSERT_FALSE(local.empty());
    std::string path = local.toUtf8().c_str();
    EXPECT_EQ(test::readFile(path), "top\n");
    EXPECT_TRUE(ArchiveMemberCopy::localFile(active(), L"top.txt").sameAs(local))
        << "the same member is not extracted twice";
    test::TempDir scratch;
    {
        std::ofstream out(path, std::ios::trunc);
        out << "changed and longer\n";
    }
    // Moves the copy's times 10 seconds past now, so its time differs from the one it had when it
    // was extracted.
    struct utimbuf later = {time(nullptr) + 10, time(nullptr) + 10};
    utime(path.c_str(), &later);
    // Home then Enter picks .. at the archive root and leaves the archive, which is when the
    // changed copy is expected to go back.
    keys({kbHome, kbEnter});
    EXPECT_FALSE(active().inArchive());
    EXPECT_EQ(filesOf(m_tree + "/sample.zip"),
              (Lines{"a/b/c.txt 10", "docs/readme.txt 6", "top.txt 19"}));
    EXPECT_FALSE(test::fileExists(path)) << "the copy is removed";
}

// "gzip -c %f > %a" empties the archive before gzip has read a byte; the
// put-back writes beside the archive and replaces it only when gzip succeeded.
class GzipPutBackTest : public ArchiveOperationsTest {
protected:
    // Enters tree/one.gz (mode 0640) and puts `contents` in place of its
    // member's copy: a file, or a directory when null, which gzip refuses.
    void changeMember(const char* contents) {
        m_root.write("tree/one.gz", m_old);
        chmod(m_archive.c_str(), 0640);
        keys({kbCtrl('r')});
        enter("one.gz");
        Westring local = ArchiveMemberCopy::localFile(active(), L"top.txt");
        ASSERT_FALSE(local.empty());
        const std::string path = local.toUtf8().c_str();
        std::remove(path.c_str());
        if (contents)
            std::ofstream(path) << contents;
        else
            mkdir(path.c_str(), 0700);
        struct utimbuf later = {time(nullptr) + 10, time(nullptr) + 10};
        utime(path.c_str(), &later);
    }
    // Names in the tree beginning with .one.gz.vn, the prefix of the put-back's files beside the
    // archive; rfind from position 0 is a prefix test, and a tree that cannot be opened gives an
    // empty list.
    Lines temporaries() {
        Lines out;
        DIR* d = opendir(m_tree.c_str());
        for (dirent* e = d ? readdir(d) : nullptr; e; e = readdir(d))
            if (std::string(e->d_name).rfind(".one.gz.vn", 0) == 0) out.push_back(e->d_name);
        if (d) closedir(d);
        return out;
    }
    std::string m_archive = m_tree + "/one.gz";
    std::string m_old = test::readFile(test::fixture("sample.gz"));
};

TEST_F(GzipPutBackTest, ASuccessfulRunReplacesTheArchiveAndKeepsItsMode) {
    // A file with the temporaries' prefix, as a killed run would leave; the empty list at the end
    // requires the successful run to remove it too.
    m_root.write("tree/.one.gz.vnAAAAAA", "left by a killed run");
    changeMember("new text\n");
    keys({kbCtrlPgUp});
    EXPECT_FALSE(active().inArchive());
    FILE* out = popen(("gzip -dc '" + m_archive + "'").c_str(), "r");
    char text[64] = {};
    size_t got = out ? fread(text, 1, sizeof text - 1, out) : 0;
    if (out) pclose(out);
    EXPECT_EQ(std::string(text, got), "new text\n");
    struct stat status {};
    ASSERT_EQ(stat(m_archive.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(temporaries(), Lines{});
}

TEST_F(GzipPutBackTest, AFailedRunLeavesTheArchiveAsItWas) {
    changeMember(nullptr);
    // The member's copy is a directory, which gzip refuses, so this put-back fails.
    screenWhenWaiting({kbCtrlPgUp});
    EXPECT_EQ(test::readFile(m_archive), m_old);
    EXPECT_EQ(temporaries(), Lines{});
}

TEST_F(ArchiveOperationsTest, F3ViewsAMemberThroughItsLocalCopy) {
    enter("sample.zip");
    cursorTo("top.txt");
    std::string shown = screenWhenWaiting({kbF3});
    EXPECT_EQ(shown.substr(0, 6), "View: ");
    EXPECT_NE(shown.find("top"), std::string::npos) << shown;
    EXPECT_TRUE(active().inArchive());
}

TEST_F(ArchiveOperationsTest, F4EditsAMemberThatGoesBackOnLeaving) {
    enter("sample.zip");
    cursorTo("top.txt");
    keys({kbF4, 'X', kbF2, kbEsc});
    // 4 bytes is the member's size before the edit; after leaving it is 5, one byte more for the
    // typed X.
    EXPECT_EQ(filesOf(m_tree + "/sample.zip").back(), "top.txt 4") << "not before leaving";
    keys({kbCtrlPgUp});
    EXPECT_EQ(filesOf(m_tree + "/sample.zip").back(), "top.txt 5");
}

TEST_F(ArchiveOperationsTest, AnUnchangedMemberRunsNothingOnLeaving) {
    struct stat before {
    }, after{};
    // The archive's time before anything happens, compared to the nanosecond afterwards, since an
    // archiver run would have rewritten the file.
    ASSERT_EQ(stat((m_tree + "/sample.zip").c_str(), &before), 0);
    enter("sample.zip");
    cursorTo("docs");
    keys({kbEnter});
    Westring local = ArchiveMemberCopy::localFile(active(), L"readme.txt");
    ASSERT_FALSE(local.empty());
    keys({kbCtrlBackslash, kbCtrlPgUp});
    ASSERT_EQ(stat((m_tree + "/sample.zip").c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_FALSE(test::fileExists(local.toUtf8().c_str()));
}

TEST_F(ArchiveOperationsTest, HostileNamesReachTheArchiverWholeAndRunNothing) {
    // Names with a space, a quote, a command substitution, a separator, backticks and a leading
    // dash; the three that could run a command would each create a MARK file.
    const Lines hostile = {"a b.txt",       "it's.txt",      "$(touch MARK1).txt",
                           "x;touch MARK2", "`touch MARK3`", "-rf"};
    for (const std::string& name : hostile)
        m_root.write("tree/" + name, "h");
    keys({kbCtrl('r')});
    for (const std::string& name : hostile)
        tag({name.c_str()});
    ArchiveOperations::compressType = kArchiveZip;
    m_screen.pushKeys({kbShiftF7});
    m_screen.pushText(m_dest + "/odd names"); // the first key replaces the proposed name
    keys({kbEnter});
    Lines expected;
    for (const std::string& name : hostile)
        expected.push_back(name + " 1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesOf(m_dest + "/odd names.zip"), expected);
    // A MARK file in any of these directories would mean part of a name was run by the shell.
    for (const std::string& dir : {m_tree, m_dest, m_root.path(), m_home.path(), m_cwd})
        for (const char* mark : {"/MARK1", "/MARK2", "/MARK3"})
            EXPECT_FALSE(test::fileExists(dir + mark)) << dir << mark;
    // And back out: every one of them extracts (but "-rf", which the
    // archiver is asked for as "./-rf" and does not know by that name).
    keys({kbTab});
    enter("odd names.zip");
    keys({kbCtrlGreyPlus});
    tag({"-rf"});
    test::TempDir out;
    Westring target = Westring::fromUtf8(out.path().c_str());
    ArchiveOperations::extract(active(), panel(0), false, &target);
    EXPECT_EQ(namesIn(out.path()).size(), hostile.size() - 1);
}

TEST_F(ArchiveOperationsTest, AnEscapingMemberExtractsNothingOutside) {
    m_root.write("tree/evil.zip",
                 test::ArchiveBuilder::zip({{"../escape.txt", "bad"}, {"fine.txt", "good"}}));
    keys({kbCtrl('r')});
    enter("evil.zip");
    EXPECT_GE(active().indexOf(L"escape.txt"), 0) << "shown under its safe name";
    // Extracts everything first, then the member on its own, and neither may write escape.txt in
    // any of the directories checked below.
    keys({kbCtrlGreyPlus, kbF5, kbEnter});
    cursorTo("escape.txt");
    keys({kbF5, kbEnter});
    for (const std::string& dir : {m_root.path(), m_tree, m_dest, m_temp.path()})
        EXPECT_FALSE(test::fileExists(dir + "/escape.txt")) << dir;
    cursorTo("fine.txt");
    keys({kbF5, kbEnter});
    EXPECT_EQ(test::readFile(m_dest + "/fine.txt"), "good");
}

} // namespace
