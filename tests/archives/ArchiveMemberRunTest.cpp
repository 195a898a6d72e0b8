/*
 * Drives the whole application through key presses to use archive members as files: Enter runs or
 * opens them through local copies, an archive inside an archive opens and leads back out, and a
 * deletion in a nested ZIP reaches the outer file. The user menu's macros must name local copies
 * of members whose names contain shell syntax, without running that syntax. The last test replaces
 * the tree set's scanner with scanToPicked, which reads the global s_treeBase, so the test sets
 * that string first and restores the null scanner at the end.
 */
#include "panels/CTreeSet.h"
#include "tests/archives/ArchiveAppTest.h"
#include "tests/archives/ArchiveBuilder.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

using Lines = std::vector<std::string>;

// Members used as files: run by Enter, opened as archives inside archives,
// named to commands by the macros. Commands for an archive panel run in the
// directory that holds the archive (tree/).
class ArchiveMemberRunTest : public test::ArchiveAppTest {
protected:
    // tree/<archive> made by the real tar from the files of a scratch
    // directory (tar keeps their modes).
    void tarOf(const std::string& archive, const test::TempDir& from) {
        // Single quotes keep the paths as one shell word each, and "-C ... ." archives the
        // directory's contents rather than the directory itself; Ctrl+R then rereads the panel so
        // the new archive appears.
        std::string command = "tar -cf '" + m_tree + "/" + archive + "' -C '" + from.path() + "' .";
        ASSERT_EQ(std::system(command.c_str()), 0);
        keys({kbCtrl('r')});
    }
    void expectNoMarks(std::initializer_list<const char*> marks) {
        // Each MARK file would appear only if the shell ran part of a member's name, so all five
        // directories a command could run in are checked.
        for (const std::string& dir : {m_tree, m_dest, m_root.path(), m_temp.path(), m_cwd})
            for (const char* mark : marks)
                EXPECT_FALSE(test::fileExists(dir + "/" + mark)) << dir << "/" << mark;
    }
};

// run.sh records its working directory, its own path, and whether that path still exists while it
// runs. The test expects the first to be tree/, the second to lie under m_temp, and the file to
// exist. The association's "!" names the local copy of note.txt, so cp writes tree/opened-copy.
TEST_F(ArchiveMemberRunTest, EnterRunsAnExecutableMemberAndOpensAnAssociatedOne) {
    test::TempDir src;
    src.write("run.sh", "#!/bin/sh\npwd > ran.txt\necho \"$0\" >> ran.txt\ncat \"$0\" >/dev/null "
                        "&& echo existed >> ran.txt\n");
    ASSERT_EQ(chmod((src.path() + "/run.sh").c_str(), 0755), 0);
    src.write("note.txt", "a note\n");
    tarOf("tools.tar", src);
    settings().Associations.push_back({L"*.txt", L"cp ! opened-copy"});
    enter("tools.tar");
    cursorTo("run.sh");
    keys({kbEnter});
    const std::string ran = test::readFile(m_tree + "/ran.txt");
    EXPECT_EQ(ran.substr(0, m_tree.size() + 1), m_tree + "\n") << ran;
    EXPECT_NE(ran.find(m_temp.path() + "/"), std::string::npos) << "run from its local copy";
    EXPECT_NE(ran.find("existed"), std::string::npos) << ran;
    EXPECT_TRUE(active().inArchive());
    cursorTo("note.txt");
    keys({kbEnter});
    EXPECT_EQ(test::readFile(m_tree + "/opened-copy"), "a note\n");
    keys({kbCtrlPgUp});
    EXPECT_FALSE(active().inArchive());
    // Leaving the archive must empty m_temp of the copies made for run.sh and note.txt.
    EXPECT_EQ(namesIn(m_temp.path()), Lines{}) << "the copies go with the archive";
}

TEST_F(ArchiveMemberRunTest, AZipInsideATarOpensAndLeadsBackToTheOuterArchive) {
    test::TempDir src;
    src.write("inner.zip", test::ArchiveBuilder::zip({{"docs/inside.txt", "inside\n"}}));
    src.write("plain.txt", "plain\n");
    tarOf("outer.tar", src);
    enter("outer.tar");
    cursorTo("inner.zip");
    keys({kbEnter});
    EXPECT_EQ(path(0), m_tree + "/outer.tar/inner.zip");
    cursorTo("docs");
    keys({kbEnter});
    cursorTo("inside.txt");
    keys({kbF5, kbEnter});
    EXPECT_EQ(test::readFile(m_dest + "/inside.txt"), "inside\n") << "members extract as usual";
    // While inside the nested ZIP, the exit directory must be tree/, not a temporary location.
    EXPECT_EQ(m_application->exitDirectory().toUtf8().c_str(), m_tree)
        << "the shell leaves for the directory that holds the outer archive";
    keys({kbCtrlBackslash, kbHome, kbEnter});
    EXPECT_EQ(path(0), m_tree + "/outer.tar");
    EXPECT_EQ(name(), "inner.zip") << "the cursor is back on the archive it left";
    EXPECT_TRUE(active().inArchive());
    EXPECT_GE(active().indexOf(L"plain.txt"), 0);
    keys({kbHome, kbEnter});
    EXPECT_EQ(path(0), m_tree);
    EXPECT_FALSE(active().inArchive());
    EXPECT_EQ(namesIn(m_temp.path()), Lines{});
}

// The inner archive is changed in its local copy, which goes back into the
// outer archive when the panel leaves that.
TEST_F(ArchiveMemberRunTest, AChangeInsideANestedZipGoesBackIntoTheOuterZip) {
    const std::string inner = test::ArchiveBuilder::zip({{"a.txt", "a"}, {"b.txt", "b"}});
    m_root.write("tree/outer.zip", test::ArchiveBuilder::zip({{"inner.zip", inner}}));
    keys({kbCtrl('r')});
    enter("outer.zip");
    cursorTo("inner.zip");
    keys({kbEnter});
    cursorTo("a.txt");
    // F8 then Enter deletes a.txt inside the inner archive; two Ctrl+PgUp presses climb back out
    // through both levels, and unzip then shows that inner.zip now holds only b.txt.
    keys({kbF8, kbEnter});
    EXPECT_EQ(active().indexOf(L"a.txt"), -1);
    keys({kbCtrlPgUp});
    EXPECT_EQ(path(0), m_tree + "/outer.zip");
    keys({kbCtrlPgUp});
    EXPECT_FALSE(active().inArchive());
    test::TempDir out;
    std::string unpack = "unzip -qq '" + m_tree + "/outer.zip' -d '" + out.path() + "'";
    ASSERT_EQ(std::system(unpack.c_str()), 0);
    EXPECT_EQ(filesOf(out.path() + "/inner.zip"), (Lines{"b.txt 1"}));
}

// The user menu's file macros in an archive panel name local copies that
// exist, and a name the shell would read as commands stays one word.
TEST_F(ArchiveMemberRunTest, MenuMacrosNameExistingLocalCopiesOfHostileMembers) {
    const std::vector<std::pair<std::string, std::string>> members = {
        {"a b;touch MARK1", "one\n"},
        {"$(touch MARK2)", "two\n"},
        {"it's `touch MARK3`", "three\n"}};
    std::vector<test::BuiltMember> built;
    for (const auto& m : members)
        built.push_back({m.first, m.second});
    m_root.write("tree/odd.zip", test::ArchiveBuilder::zip(built));
    m_root.write("tree/vn.mnu", "c: Current\n    cat ! > seen\n"
                                "f: Full\n    cat !f > seen\n"
                                "t: Each\n    cat !t >> each\n"
                                "l: List\n    cat !lf > seen\n"
                                "p: Place\n    echo !p > place\n");
    keys({kbCtrl('r')});
    enter("odd.zip");
    for (const auto& m : members) {
        // 'c' uses "!" and 'f' uses "!f"; both must cat the member's content exactly.
        for (uint32_t entryKey : {'c', 'f'}) {
            SCOPED_TRACE(m.first + " " + char(entryKey));
            // Removed first so a file left by the previous round cannot make the check pass.
            std::remove((m_tree + "/seen").c_str());
            cursorTo(m.first.c_str());
            keys({kbF2, entryKey});
            EXPECT_EQ(test::readFile(m_tree + "/seen"), m.second);
        }
    }
    // Tags the first and third members, so 't' appends "one" and "three" in that order and 'l'
    // reads both through one list.
    tag({members[0].first.c_str(), members[2].first.c_str()});
    keys({kbF2, 't'});
    EXPECT_EQ(test::readFile(m_tree + "/each"), "one\nthree\n");
    keys({kbF2, 'l'});
    EXPECT_EQ(test::readFile(m_tree + "/seen"), "one\nthree\n");
    keys({kbF2, 'p'});
    EXPECT_EQ(test::readFile(m_tree + "/place"), m_tree + "\n") << "the archive's directory";
    EXPECT_TRUE(active().inArchive()) << "the menu leaves the panel where it was";
    expectNoMarks({"MARK1", "MARK2", "MARK3"});
}

// The tree the chooser sees: the path to dest/ and dest/picked below it.
std::string s_treeBase;

// Builds a fresh tree from "/" down through each component of s_treeBase and then "picked". For
// example, "/tmp/x/dest" gives rest "tmp/x/dest/picked" and the nodes tmp, x, dest and picked,
// each a child of the one before. substr(1) drops the leading slash, so s_treeBase must be
// absolute.
bool scanToPicked(CTree& tree) {
    CTree fresh(L"/");
    TREENODE* node = fresh.root();
    const std::string rest = s_treeBase.substr(1) + "/picked";
    for (size_t start = 0; start < rest.size();) {
        size_t slash = rest.find('/', start);
        if (slash == std::string::npos) slash = rest.size();
        node = fresh.addChild(node, Westring::fromUtf8(rest.substr(start, slash - start).c_str()));
        start = slash + 1;
    }
    tree.adopt(fresh);
    // Marks the adopted tree as loaded and modified and reports success.
    tree.loaded = tree.modified = true;
    return true;
}

TEST_F(ArchiveMemberRunTest, F10InTheExtractDialogPutsTheChosenDirectoryIntoTheField) {
    m_root.mkdir("dest/picked");
    // The tree set is forgotten before the scanner is set, so the chooser scans again through
    // scanToPicked.
    CTreeSet::instance().forget();
    s_treeBase = m_dest;
    CTreeSet::setScanner(scanToPicked);
    enter("sample.zip");
    cursorTo("top.txt");
    m_screen.pushKeys({kbF5, kbF10});
    // After F5 and F10 open the chooser, "pi" is typed, and the two Enters take the chosen
    // directory and confirm the extraction into dest/picked.
    m_screen.pushText("pi");
    keys({kbEnter, kbEnter});
    EXPECT_EQ(test::readFile(m_dest + "/picked/top.txt"), "top\n");
    // The shared tree set and scanner are reset so later tests start with the normal scanner.
    m_application.reset();
    CTreeSet::instance().forget();
    CTreeSet::setScanner(nullptr);
}

} // namespace
