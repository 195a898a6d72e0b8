/*
 * Exercises tagging and cursor commands on a panel read in SetUp: group expressions, select all,
 * invert and restore, quick search, cursor keys in one- and three-column styles, the information
 * panel toggle, and the Select Group dialog fed with keys on a headless screen. File times are set
 * relative to the current time so the age conditions hold on any run, and Hidden is set before the
 * read so .hidden is listed. tagged() reports the tagged names in panel order for comparison.
 */
#include "console/KeyCodes.h"
#include "panels/PanelCommands.h"
#include "panels/PanelDialogs.h"
#include "panels/PanelNavigation.h"
#include "panels/PanelTagging.h"
#include "panels/QuickSearch.h"

#include "PanelFixture.h"
#include "tests/support/screen/HeadlessScreen.h"

using namespace paneltest;

namespace {

using Names = std::vector<std::string>;

class TaggingTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        time_t now = time(nullptr);
        dir.mkdir("docs");
        dir.mkdir("build");
        // big.iso is three days old and 2 MiB while the other files are one hour old, so %age<2d
        // separates them and only big.iso and big.tmp pass %size>1m.
        writeSized(dir, "big.iso", 2 * 1048576, now - 3 * 86400);
        writeSized(dir, "big.tmp", 3 * 1048576, now - 3600);
        writeSized(dir, "small.txt", 10, now - 3600);
        writeSized(dir, "descript.ion", 5, now - 3600);
        writeSized(dir, ".hidden", 1, now - 3600);
        settings().Hidden = true;
        readInto(panel, dir.path());
    }

    Names tagged() const {
        Names result;
        for (int i = 0; i < panel.count; ++i)
            if (panel.entries[i]->tagged)
                result.push_back(utf8(Westring(panel.entries[i]->name())));
        return result;
    }

    test::TempDir dir;
    TPanel panel;
};

} // namespace

TEST_F(TaggingTest, GroupExpressions) {
    struct Case {
        const wchar_t* expression;
        bool directories;
        Names expected;
    } cases[] = {
        {L"%size>1m & !*.tmp", false, {"big.iso"}},
        {L"*.iso | *.txt", false, {"big.iso", "small.txt"}},
        {L"%attrib=H", false, {".hidden"}},
        {L"%age<2d", false, {".hidden", "big.tmp", "small.txt"}}, // descript.ion never
        {L"*", true, {"build", "docs", ".hidden", "big.iso", "big.tmp", "small.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(Westring(c.expression)));
        // Each case untags everything first, then selects with 1; directories are tagged only when
        // WithDirectories::Yes is passed.
        PanelTagging::selectAll(panel, -1, false);
        EXPECT_EQ(
            PanelTagging::selectGroup(panel, 1, c.expression,
                                      c.directories ? WithDirectories::Yes : WithDirectories::No),
            0);
        EXPECT_EQ(tagged(), c.expected);
    }
    // A trailing '|' is a syntax error, reported as EINVAL.
    EXPECT_EQ(PanelTagging::selectGroup(panel, -1, L"*.tmp |", WithDirectories::No), EINVAL);
    // -1 untags the matches, so after the last case, which tagged all but descript.ion, big.iso
    // and big.tmp are dropped; taggedSize becomes 1 + 10 = 11 because the directories add no
    // bytes.
    EXPECT_EQ(PanelTagging::selectGroup(panel, -1, L"big*", WithDirectories::No), 0);
    EXPECT_EQ(tagged(), (Names{"build", "docs", ".hidden", "small.txt"}));
    EXPECT_EQ(panel.taggedCount, 4);
    EXPECT_EQ(panel.taggedSize, 11u);
}

TEST_F(TaggingTest, SelectAllInvertAndRestoreFollowTagDirsAndShift) {
    PanelTagging::selectAll(panel, 1, false);
    EXPECT_EQ(tagged(), (Names{".hidden", "big.iso", "big.tmp", "small.txt"}));
    PanelTagging::selectAll(panel, 1, true); // Shift: directories too
    EXPECT_EQ(tagged(), (Names{"build", "docs", ".hidden", "big.iso", "big.tmp", "small.txt"}));
    // saveTags records the six tagged entries for the later restore.
    PanelTagging::saveTags(panel);
    PanelTagging::selectAll(panel, -1, false); // unselecting always reaches directories
    EXPECT_TRUE(tagged().empty());
    EXPECT_EQ(panel.taggedCount, 0);
    EXPECT_EQ(panel.taggedSize, 0u);
    // With TagDirs on, invert reaches directories too: it tags them and every file except
    // small.txt, which it untags, and descript.ion.
    settings().TagDirs = true;
    PanelTagging::tag(panel, panel.indexOf(L"small.txt"), TagMode::Tag);
    PanelTagging::invert(panel, false);
    EXPECT_EQ(tagged(), (Names{"build", "docs", ".hidden", "big.iso", "big.tmp"})); // never ".."
    // restore brings back the six saved tags, small.txt among them.
    PanelTagging::restore(panel);
    EXPECT_EQ(tagged(), (Names{"build", "docs", ".hidden", "big.iso", "big.tmp", "small.txt"}));
    EXPECT_EQ(panel.taggedCount, 6);
}

TEST_F(TaggingTest, InsTogglesAndMovesDown) {
    PanelNavigation::moveTo(panel, panel.indexOf(L"big.iso"));
    // toggleTagAndDown tags big.iso and moves to big.tmp; previousTagged later walks back through
    // the tagged entries.
    PanelCommands::toggleTagAndDown(panel);
    EXPECT_STREQ(panel.current()->name(), L"big.tmp");
    PanelCommands::toggleTagAndDown(panel);
    EXPECT_EQ(tagged(), (Names{"big.iso", "big.tmp"}));
    PanelCommands::previousTagged(panel);
    EXPECT_STREQ(panel.current()->name(), L"big.tmp");
    PanelCommands::previousTagged(panel);
    EXPECT_STREQ(panel.current()->name(), L"big.iso");
}

TEST_F(TaggingTest, QuickSearchFindsPrefixesWrapsAndCompletes) {
    settings().StickyAlt = true;
    EXPECT_TRUE(PanelCommands::quickSearchCharacter(panel, L'B'));
    EXPECT_STREQ(panel.current()->name(), L"build"); // case-insensitive, directories first
    EXPECT_TRUE(PanelCommands::quickSearchKey(panel, 'i'));
    EXPECT_STREQ(panel.current()->name(), L"big.iso");
    // The 'x' is refused but still counts as handled; the kept text is "Bi", in the case it was
    // typed.
    EXPECT_TRUE(PanelCommands::quickSearchKey(panel, 'x')); // no match: the text stays "bi"
    EXPECT_EQ(utf8(panel.quickSearch), "Bi");
    EXPECT_TRUE(PanelCommands::quickSearchKey(panel, kbAltDown));
    EXPECT_STREQ(panel.current()->name(), L"big.tmp");
    EXPECT_TRUE(PanelCommands::quickSearchKey(panel, kbAltDown)); // wraps round
    EXPECT_STREQ(panel.current()->name(), L"big.iso");
    // Shift+Tab extends the text to "big.", the part that big.iso and big.tmp share.
    EXPECT_TRUE(PanelCommands::quickSearchKey(panel, kbShiftTab));
    EXPECT_EQ(utf8(panel.quickSearch), "big.");
    EXPECT_TRUE(PanelCommands::quickSearchKey(panel, kbBackspace));
    EXPECT_EQ(utf8(panel.quickSearch), "big");
    // A key the search does not handle ends it, returns false and clears the text.
    EXPECT_FALSE(PanelCommands::quickSearchKey(panel, kbF5)); // ends the search
    EXPECT_TRUE(panel.quickSearch.empty());

    // A new search restarts when the entry under the cursor does not fit.
    PanelCommands::quickSearchCharacter(panel, L's');
    EXPECT_STREQ(panel.current()->name(), L"small.txt");
    PanelCommands::cursorUp(panel);
    EXPECT_TRUE(panel.quickSearch.empty()); // any movement clears it
    settings().StickyAlt = false;
    // With StickyAlt off, a plain letter does not continue the search and quickSearchKey returns
    // false.
    PanelCommands::quickSearchCharacter(panel, L'd');
    EXPECT_FALSE(PanelCommands::quickSearchKey(panel, 'e'));
}

TEST_F(TaggingTest, QuickSearchLooksOnFromTheCursor) {
    TPanel list;
    for (const wchar_t* name : {L"..", L"apple", L"banana", L"apricot"})
        list.append(entry::create(name));
    // The cursor starts on banana, so 'a' finds apricot after it rather than apple before it.
    list.placeCursor(2, PanelGeometry::pageSize(list.style));
    EXPECT_TRUE(PanelCommands::quickSearchCharacter(list, L'a'));
    EXPECT_STREQ(list.current()->name(), L"apricot");
}

TEST_F(TaggingTest, QuickSearchThatRestartsAndFindsNothingKeepsTheRestartedText) {
    settings().StickyAlt = true;
    ASSERT_TRUE(PanelCommands::quickSearchCharacter(panel, L's'));
    ASSERT_STREQ(panel.current()->name(), L"small.txt");
    panel.quickSearch = L"bi"; // left over: the entry under the cursor does not fit it
    // The leftover "bi" does not fit small.txt, so 'q' restarts the search; finding nothing, it
    // returns false with the text cleared and the cursor unmoved.
    EXPECT_FALSE(PanelCommands::quickSearchCharacter(panel, L'q'));
    EXPECT_TRUE(panel.quickSearch.empty()) << utf8(panel.quickSearch);
    EXPECT_STREQ(panel.current()->name(), L"small.txt");
    settings().StickyAlt = false;
}

TEST_F(TaggingTest, CursorKeysPerStyle) {
    for (int i = 0; i < 60; ++i)
        writeSized(dir, "f" + std::to_string(100 + i), 1);
    PanelReader::read(panel, feedback);
    // h is the number of list rows: the step of a page in Full style and of a column in Brief.
    int h = PanelGeometry::listHeight();
    panel.style = Settings::kStyleFull;
    EXPECT_FALSE(PanelCommands::columnRight(panel));
    // pageDown from index 0 moves to h, one past the last visible row, so the list scrolls by a
    // single row.
    PanelCommands::pageDown(panel);
    EXPECT_EQ(panel.currentIndex(), h);
    EXPECT_EQ(panel.top, 1); // scrolled by one row
    PanelCommands::cursorEnd(panel);
    EXPECT_EQ(panel.currentIndex(), panel.count - 1);
    EXPECT_EQ(panel.top, panel.count - h);
    PanelCommands::cursorDown(panel);
    EXPECT_EQ(panel.currentIndex(), panel.count - 1);
    PanelCommands::cursorHome(panel);
    EXPECT_EQ(panel.top, 0);
    panel.style = Settings::kStyleBrief;
    // Brief shows three columns of h rows, so columnRight moves by h without scrolling, and
    // pageDown stops at the last entry with top leaving three full columns.
    EXPECT_TRUE(PanelCommands::columnRight(panel));
    EXPECT_EQ(panel.currentIndex(), h);
    EXPECT_EQ(panel.top, 0); // three columns on one page
    PanelCommands::pageDown(panel);
    EXPECT_EQ(panel.currentIndex(), panel.count - 1); // never past the last entry
    EXPECT_EQ(panel.top, panel.count - 3 * h);
    PanelCommands::columnLeft(panel);
    EXPECT_EQ(panel.currentIndex(), panel.count - 1 - h);
}

TEST_F(TaggingTest, InformationToggleRemembersWhyThePanelWasShown) {
    TPanel hidden(1);
    hidden.visible = false;
    // On a hidden panel toggleInfo shows it as an information panel, and toggling again hides it
    // and returns it to a file panel.
    PanelNavigation::toggleInfo(hidden);
    EXPECT_TRUE(hidden.visible);
    EXPECT_EQ(hidden.kind, kPanelInfo);
    PanelNavigation::toggleInfo(hidden);
    EXPECT_FALSE(hidden.visible);
    EXPECT_EQ(hidden.kind, kPanelFiles);

    PanelNavigation::toggleInfo(panel);
    EXPECT_EQ(panel.kind, kPanelInfo);
    // The reread flag set here survives the toggle back to files.
    PanelReader::read(panel, feedback); // an information panel is only flagged
    EXPECT_TRUE(panel.reread);
    PanelNavigation::toggleInfo(panel);
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(panel.kind, kPanelFiles);
    EXPECT_TRUE(panel.reread);
}

TEST_F(TaggingTest, SelectGroupDialogIncludesDirectoriesWithAltD) {
    test::HeadlessScreen screen(80, 25);
    // Alt+D includes directories; End and two Backspaces trim the preset text before "d*" is
    // typed, so only docs is tagged.
    screen.pushKey(kbAlt('D'));
    screen.pushKeys({kbEnd, kbBackspace, kbBackspace});
    screen.pushText("d*"); // "descript.ion" is never selected
    screen.pushKey(kbEnter);
    // selectGroup returns the closing key: 13 after Enter here, 27 after Esc below.
    EXPECT_EQ(PanelDialogs::selectGroup(panel, 1), 13);
    EXPECT_EQ(tagged(), (Names{"docs"}));

    screen.pushKeys({kbEnd, kbBackspace});
    screen.pushText("|");
    // The edited text ends in '|', a syntax error; Enter dismisses the message, the dialog
    // reopens, and Esc leaves it without changing the tags.
    screen.pushKey(kbEnter); // syntax error: message, then the dialog again
    screen.pushKey(kbEnter);
    screen.pushKey(kbEsc);
    EXPECT_EQ(PanelDialogs::selectGroup(panel, -1), 27);
    EXPECT_EQ(tagged(), (Names{"docs"}));
}
