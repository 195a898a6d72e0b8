/*
 * Checks the file-command keys against the real file system. Each case starts with the left panel
 * active in tree/ and the right panel in an empty dest/. It presses F5, F6, F7 or F8, confirms
 * with Enter or cancels with Esc, and then checks which files exist.
 */
#include "tests/app/AppFixture.h"

#include "console/KeyCodes.h"

#include <sys/stat.h>

namespace {

using test::AppTest;

class FileCommandKeysTest : public AppTest {
protected:
    // Left panel in tree/, right panel in an empty dest/.
    void startWithDestination() {
        // "-r" opens the right panel in dest/. The ASSERT guarantees that the keys that follow act
        // on the left panel.
        m_dest = m_root.mkdir("dest");
        start({"-r", m_dest});
        ASSERT_EQ(loop().activeSide(), 0);
    }
    // lstat does not follow links, so a dangling symlink also counts as existing.
    bool exists(const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
    std::string m_dest;
};

TEST_F(FileCommandKeysTest, F5CopiesTheEntryToTheOtherPanel) {
    startWithDestination();
    cursorTo("a.txt");
    keys({kbF5, kbEnter});
    EXPECT_EQ(test::readFile(m_dest + "/a.txt"), "0123456789");
    EXPECT_TRUE(exists(m_tree + "/a.txt"));
    // A non-negative index means the copied entry is already listed in the destination panel.
    EXPECT_GE(panel(1).indexOf(L"a.txt"), 0) << "the destination panel is re-read";
}

TEST_F(FileCommandKeysTest, F6MovesTheEntryToTheOtherPanel) {
    startWithDestination();
    cursorTo("zeta.md");
    keys({kbF6, kbEnter});
    EXPECT_EQ(test::readFile(m_dest + "/zeta.md"), "zzzzz");
    EXPECT_FALSE(exists(m_tree + "/zeta.md"));
}

TEST_F(FileCommandKeysTest, F7MakesADirectoryAndPutsTheCursorOnIt) {
    startWithDestination();
    // The name is queued after F7 so that it is typed into the prompt F7 opens.
    m_screen.pushKeys({kbF7});
    m_screen.pushText("made");
    keys({kbEnter});
    EXPECT_TRUE(exists(m_tree + "/made"));
    EXPECT_EQ(name(), "made");
}

TEST_F(FileCommandKeysTest, F8DeletesAfterConfirmation) {
    startWithDestination();
    cursorTo("b.c");
    keys({kbF8, kbEnter});
    EXPECT_FALSE(exists(m_tree + "/b.c"));
}

TEST_F(FileCommandKeysTest, EscInTheCopyDialogCopiesNothing) {
    startWithDestination();
    cursorTo("a.txt");
    keys({kbF5, kbEsc});
    EXPECT_FALSE(exists(m_dest + "/a.txt"));
}

} // namespace
