#include "tests/viewer/ViewerFixture.h"

#include "console/ColourClasses.h"
#include "viewer/LineColouring.h"

namespace viewertest {
namespace {

// Colours the lines between a "{" line and a "}" line with attribute 0x1E
// and counts the lines it was asked to colour.
class BlockColourer : public LineColourer {
public:
    struct State : ColourState {
        bool inside = false;
        std::unique_ptr<ColourState> clone() const override {
            return std::make_unique<State>(*this);
        }
    };
    int* coloured;
    explicit BlockColourer(int* count) : coloured(count) {}
    std::unique_ptr<ColourState> startState() const override { return std::make_unique<State>(); }
    void colourLine(const wchar_t* text, int length, ColourState& state,
                    uint8_t* attributes) const override {
        ++*coloured;
        State& s = static_cast<State&>(state);
        if (length > 0 && text[0] == L'{') s.inside = true;
        for (int i = 0; i < length; ++i)
            attributes[i] = s.inside ? 0x1E : colours[ccFileViewer];
        if (length > 0 && text[0] == L'}') s.inside = false;
    }
};

TEST_F(ViewerTest, ColouringFollowsTheStateFromLineToLine) {
    open("a\n{\nb\n}\nc\n");
    int coloured = 0;
    viewer->setColourer(std::make_unique<BlockColourer>(&coloured));
    viewer->drawText();
    EXPECT_EQ(console().cellAt(0, 1).attr, colours[ccFileViewer]);
    EXPECT_EQ(console().cellAt(0, 2).attr, 0x1E);
    EXPECT_EQ(console().cellAt(0, 3).attr, 0x1E);
    // Starting below the "{" still knows the block is open.
    keys({kbDown, kbDown});
    EXPECT_EQ(console().cellAt(0, 1).attr, 0x1E);
    keys({kbAlt('h')});
    EXPECT_FALSE(viewer->highlighting()) << "Alt-H drops the colouring";
    EXPECT_EQ(console().cellAt(0, 1).attr, colours[ccFileViewer]);
}

// A block opened on the first line of some 200 KB of forty-byte lines,
// coloured by a BlockColourer that counts into `coloured`.
class LongBlockTest : public ViewerTest {
protected:
    LongBlockTest() {
        std::string text = "{\n";
        while (text.size() < 200000)
            text += "a line of some forty characters or so..\n";
        open(text);
        viewer->setColourer(std::make_unique<BlockColourer>(&coloured));
    }
    int coloured = 0;
};

TEST_F(LongBlockTest, FarJumpsRescanAtMostAboutACheckpointSpacing) {
    keys({kbEnd});
    const int linesPerCheckpoint = 4096 / 40 + 1;
    // Back to the middle and down again: each jump re-reads from the nearest
    // checkpoint, never from the top.
    viewer->setTop(FileViewer::Row{viewer->lines().startOf(100000), 0});
    coloured = 0;
    viewer->drawText();
    EXPECT_LE(coloured, linesPerCheckpoint + 2 * ViewerTest::kRows);
    EXPECT_EQ(console().cellAt(0, 1).attr, 0x1E) << "the block opened at the top is still open";
}

TEST_F(LongBlockTest, ScrollingColoursOnlyTheLinesItUncovers) {
    viewer->setTop(FileViewer::Row{viewer->lines().startOf(100000), 0});
    viewer->drawText();
    coloured = 0;
    // The row above the top was coloured on the way down: going up needs no
    // re-read from a checkpoint, and neither does coming back down.
    keys({kbUp, kbUp, kbDown, kbDown});
    EXPECT_LE(coloured, 4 * 3);
    EXPECT_EQ(console().cellAt(0, 1).attr, 0x1E);
}

} // namespace
} // namespace viewertest
