/*
 * Checks how the viewer is entered and left: its start position, remembered or given, files it
 * cannot open or view, and stepping through a file list. Each test writes files, queues keys, runs
 * the viewer and inspects the screen, status store or list.
 */
#include "tests/viewer/ViewerFixture.h"

#include "viewer/Viewer.h"
#include "viewer/ViewerFileList.h"

#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace viewertest {
namespace {

// Lines n1 to n9 take three bytes each and later ones four, which the offsets below rely on.
std::string numbered(int count) {
    return numberedLines(count, "n");
}

class EntryTest : public ViewerTest {
protected:
    // Views the file and returns its text rows as they are when the viewer
    // first waits for a key; Esc then ends it.
    std::string viewAndShow(const Westring& name, int64_t offset) {
        return whenWaiting([&] { Viewer::view(name, offset); }, true);
    }
};

TEST_F(EntryTest, LeavingRemembersTheTopAndEnteringReturnsThere) {
    const Westring name = Westring::fromUtf8(dir.write("a.txt", numbered(20)).c_str());
    pushKeys({kbPgDn, kbEsc});
    EXPECT_EQ(Viewer::view(name), kbEsc);
    const HISTREC* record = FileStatusStore::global().lookup(name);
    ASSERT_NE(record, nullptr);
    // Offset 9 is the first byte of n4, after three 3-byte lines, so PgDn left n4 on top.
    EXPECT_EQ(record->viewerOffset, 9);
    EXPECT_EQ(record->encoding, EncodingUtf8);
    EXPECT_EQ(viewAndShow(name, -1), "n4\nn5\nn6\nn7");
}

TEST_F(EntryTest, WithoutAViewerOffsetTheEditorsTopLineIsUsed) {
    const Westring name = Westring::fromUtf8(dir.write("a.txt", numbered(20)).c_str());
    HISTREC* record = FileStatusStore::global().obtain(name);
    record->viewerOffset = -1;
    // topLine counts from zero: 10 puts n11 on the first row.
    record->topLine = 10;
    EXPECT_EQ(viewAndShow(name, -1), "n11\nn12\nn13\nn14");
}

TEST_F(EntryTest, AStartOffsetShowsTheLineHoldingIt) {
    const Westring name = Westring::fromUtf8(dir.write("a.txt", numbered(20)).c_str());
    SearchSettings::shared().text = Westring(L"n15");
    // 47 is the first byte of n15 (n10 starts at 27, four bytes per line), shown on the last of
    // four rows.
    EXPECT_EQ(viewAndShow(name, 47), "n12\nn13\nn14\nn15");
}

TEST_F(EntryTest, AFileThatCannotBeOpenedIsReportedAndLeftAtOnce) {
    uint32_t key = 0;
    const std::string shown = whenWaiting(
        [&] { key = Viewer::view(Westring::fromUtf8((dir / "missing").c_str())); });
    EXPECT_EQ(key, kbEsc);
    EXPECT_NE(shown.find("No such file"), std::string::npos);
}

TEST_F(EntryTest, DirectoriesAndPipesAreRefused) {
    // Results are errno values, zero meaning viewable.
    EXPECT_EQ(FileViewer::checkViewable(Westring::fromUtf8(dir.mkdir("sub").c_str())), EISDIR);
    const std::string pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(FileViewer::checkViewable(Westring::fromUtf8(pipe.c_str())), ESPIPE);
    EXPECT_EQ(FileViewer::checkViewable(Westring::fromUtf8(dir.write("f", "x").c_str())), 0);
}

// Three files the list steps through.
class ThreeFiles : public ViewerFileList {
public:
    std::vector<Westring> paths;
    int current = 0;
    bool finishedCalled = false;
    Westring currentPath() const override { return paths[current]; }
    bool step(int direction) override {
        const int next = current + direction;
        // A step past either end is refused and leaves current unchanged.
        if (next < 0 || next >= static_cast<int>(paths.size())) return false;
        current = next;
        return true;
    }
    void finished() override { finishedCalled = true; }
};

TEST_F(EntryTest, AltDownAndAltUpStepThroughTheListAndStopAtItsEnds) {
    ThreeFiles list;
    for (const char* name : {"a", "b", "c"})
        list.paths.push_back(Westring::fromUtf8(dir.write(name, std::string(name) + "\n").c_str()));
    // From a, two steps reach c, the third is refused, and AltUp returns to b, index 1.
    pushKeys({kbAltDown, kbAltDown, kbAltDown, kbAltUp, kbEsc});
    Viewer::viewList(list);
    EXPECT_EQ(list.current, 1);
    EXPECT_TRUE(list.finishedCalled);
}

} // namespace
} // namespace viewertest
