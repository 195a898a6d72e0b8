/*
 * Checks that a panel walks into an archive like a directory: its path becomes the archive's path
 * plus the inner directory, .. leads back up, and the panel leaves the archive when the file is
 * removed or rejects a broken or non-archive file. SetUp copies the sample.zip fixture into the
 * tree before start(), so it is there when the panels are first read.
 */
#include "console/KeyCodes.h"
#include "tests/app/AppFixture.h"
#include "tests/archives/ArchiveBuilder.h"
#include "tests/archives/ListingHelpers.h"

#include <fstream>
#include <unistd.h>

namespace {

class ArchivePanelTest : public test::AppTest {
protected:
    void SetUp() override {
        m_root.write("tree/sample.zip", test::readFile(test::fixture("sample.zip")));
        start();
    }
    // The panel's entry names in display order, .. included.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int i = 0; i < active().count; ++i)
            out.push_back(test::utf8(active().entries[i]->name()));
        return out;
    }
    std::string archivePath() { return m_tree + "/sample.zip"; }
};

TEST_F(ArchivePanelTest, EnterShowsTheArchiveRootAndDotDotLeavesIt) {
    cursorTo("sample.zip");
    keys({kbEnter});
    EXPECT_TRUE(active().inArchive());
    EXPECT_EQ(path(0), archivePath());
    EXPECT_EQ(names(), (std::vector<std::string>{"..", "a", "docs", "top.txt"}));
    cursorTo("docs");
    keys({kbEnter});
    EXPECT_EQ(path(0), archivePath() + "/docs");
    EXPECT_EQ(names(), (std::vector<std::string>{"..", "readme.txt"}));
    keys({kbHome, kbEnter});
    EXPECT_EQ(name(), "docs") << "the cursor comes back to the directory left";
    keys({kbHome, kbEnter});
    EXPECT_FALSE(active().inArchive());
    EXPECT_EQ(path(0), m_tree);
    EXPECT_EQ(name(), "sample.zip");
}

TEST_F(ArchivePanelTest, CtrlPgDnEntersAndCtrlBackslashGoesToTheArchiveRoot) {
    cursorTo("sample.zip");
    keys({kbCtrlPgDn});
    cursorTo("a");
    keys({kbCtrlPgDn});
    cursorTo("b");
    keys({kbCtrlPgDn});
    EXPECT_EQ(path(0), archivePath() + "/a/b");
    keys({kbCtrlBackslash});
    EXPECT_EQ(path(0), archivePath());
    EXPECT_TRUE(active().inArchive());
    keys({kbCtrlPgUp});
    EXPECT_FALSE(active().inArchive());
    EXPECT_EQ(path(0), m_tree);
}

TEST_F(ArchivePanelTest, AFileThatIsNoArchiveIsNotEntered) {
    cursorTo("a.txt");
    // a.txt is no archive, so Ctrl+PgDn leaves the panel where it was.
    keys({kbCtrlPgDn});
    EXPECT_FALSE(active().inArchive());
    EXPECT_EQ(path(0), m_tree);
}

TEST_F(ArchivePanelTest, ABrokenArchiveShowsItsErrorAndStaysOutside) {
    // A file named .zip holding only a short head and filler, which the zip reader rejects with
    // the message below.
    m_root.write("tree/broken.zip", "PK\3\4" + std::string(64, 'x'));
    keys({kbCtrl('r')});
    cursorTo("broken.zip");
    std::string shown = screenWhenWaiting({kbEnter});
    EXPECT_NE(shown.find("Central directory not found in"), std::string::npos) << shown;
    EXPECT_FALSE(active().inArchive());
    EXPECT_EQ(path(0), m_tree);
}

TEST_F(ArchivePanelTest, AnArchiveChangedOutsideIsReadAgain) {
    cursorTo("sample.zip");
    keys({kbEnter});
    std::string bytes = test::ArchiveBuilder::zip({{"new.txt", "n"}});
    {
        std::ofstream out(archivePath(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Ctrl+R rereads the archive, which now holds only new.txt, while the panel stays inside it.
    keys({kbCtrl('r')});
    EXPECT_TRUE(active().inArchive());
    EXPECT_EQ(names(), (std::vector<std::string>{"..", "new.txt"}));
}

TEST_F(ArchivePanelTest, ARemovedArchiveIsLeftForItsDirectory) {
    cursorTo("sample.zip");
    keys({kbEnter});
    cursorTo("docs");
    keys({kbEnter});
    ASSERT_EQ(unlink(archivePath().c_str()), 0);
    // The panel is in docs when the archive vanishes, and Ctrl+R takes it back to the tree rather
    // than to a parent inside the archive.
    keys({kbCtrl('r')});
    EXPECT_FALSE(active().inArchive());
    EXPECT_EQ(path(0), m_tree);
}

TEST_F(ArchivePanelTest, LeavingTheArchivePathDropsTheArchive) {
    cursorTo("sample.zip");
    keys({kbEnter});
    cursorTo("docs");
    keys({kbEnter, kbCtrlMinus});
    EXPECT_EQ(path(0), archivePath());
    EXPECT_TRUE(active().inArchive());
    // Ctrl+Minus from the archive root is expected to stay on the root, inside the archive.
    keys({kbCtrlMinus, kbCtrlMinus});
    EXPECT_EQ(path(0), archivePath());
    keys({kbCtrlPgUp});
    EXPECT_FALSE(active().inArchive());
}

} // namespace
