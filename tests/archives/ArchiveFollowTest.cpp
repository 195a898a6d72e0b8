// A panel inside an archive follows the archive's file: an archiver (or any
// other program) that rewrites it changes the list without a key.
#include "console/KeyCodes.h"
#include "tests/app/AppFixture.h"
#include "tests/archives/ArchiveBuilder.h"

#include <cstdio>

namespace {

class ArchiveFollowTest : public test::AppTest {
protected:
    std::string archivePath() { return m_tree + "/follow.zip"; }
    bool lists(const wchar_t* member) { return active().indexOf(member) >= 0; }
};

// Written to a new name and renamed over the old one, as archivers do.
TEST_F(ArchiveFollowTest, ThePanelFollowsItsArchiveFile) {
    m_root.write("tree/follow.zip", test::ArchiveBuilder::zip({{"old.txt", "o"}}));
    start();
    cursorTo("follow.zip");
    keys({kbEnter});
    ASSERT_TRUE(active().inArchive());
    ASSERT_TRUE(lists(L"old.txt"));
    m_root.write("tree/follow.zip.new",
                 test::ArchiveBuilder::zip({{"old.txt", "o"}, {"added.txt", "a"}}));
    ASSERT_EQ(std::rename((archivePath() + ".new").c_str(), archivePath().c_str()), 0);
    followUntil([&] { return lists(L"added.txt"); });
    EXPECT_TRUE(active().inArchive());
    EXPECT_TRUE(lists(L"added.txt"));
}

} // namespace
