/*
 * Draws a panel over a fixed fixture directory at 80 and 132 columns in each listing style and
 * compares the text with stored pictures, then checks the top line, the status line, colour
 * attributes and drawing through PanelWindow onto a headless screen. draw sets the geometry,
 * recomputes the layout for the inner width, reads the directory, places the cursor and paints a
 * canvas, in that order, because the painter works from both the layout and the panel's entries.
 * Owner and group names depend on the host, so the Unix pictures mask them before comparing.
 */
#include "panels/PanelNavigation.h"
#include "panels/PanelPainter.h"
#include "panels/PanelTagging.h"
#include "panels/PanelWindow.h"

#include "PanelFixture.h"
#include "tests/support/screen/HeadlessScreen.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

using namespace paneltest;

namespace {

// Replaces every occurrence of `from` in text.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // scanned again; an empty `from` would match at every position, hence the early return.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A fixture directory with fixed times (its parent too, for the ".." row)
// drawn in a panel on a screen 14 rows high (list height 8).
class PictureTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        root = dir.mkdir("fixture");
        test::TempDir& d = dir;
        d.mkdir("fixture/src");
        d.mkdir("fixture/docs");
        writeSized(d, "fixture/README.md", 1234);
        writeSized(d, "fixture/averylongfilename.txt", 99);
        std::string big = writeSized(d, "fixture/disk.img", 0);
        // truncate extends the empty file to 12345678901 bytes without writing data; that is
        // 12056327K (dividing by 1024 leaves 53) and 11773M (dividing by 1048576), the two forms
        // the pictures show.
        EXPECT_EQ(truncate(big.c_str(), 12345678901LL), 0); // sparse
        // Set again because truncate changes the modification time.
        setTime(big, kFixtureTime);
        writeSized(d, "fixture/.profile", 7);
        // The pictures show 1234 for readme-link, its target's size, but 7 for dangling, the
        // length of the link text "missing", since it has no target to report.
        symlink("README.md", (root + "/readme-link").c_str());
        symlink("missing", (root + "/dangling").c_str());
        // Modes are set explicitly so the host umask cannot change the permission strings in the
        // Unix pictures.
        chmod((root + "/README.md").c_str(), 0644);
        chmod((root + "/src").c_str(), 0755);
        chmod((root + "/docs").c_str(), 0755);
        // The empty name yields root + "/" itself, so the fixture directory gets the fixed time as
        // well.
        for (const char* name : {"readme-link", "dangling", "src", "docs", ""})
            setTime(root + "/" + name, kFixtureTime);
        chmod(dir.path().c_str(), 0755);
        setTime(dir.path(), kFixtureTime);
    }

    // Rows 1 to the end of the panel (the top line holds the temporary path),
    // with the two triangles shown as '>' and '<'.
    std::string draw(int columns, int style, int cursor) {
        // compute runs after set because the layout takes its column widths from the inner width
        // of the new geometry.
        PanelGeometry::set(columns, 14, true);
        PanelWindow::layout().compute(PanelGeometry::innerWidth());
        TPanel panel;
        panel.style = style;
        readInto(panel, root);
        // With the entries in the pictures' order, cursor 3 is averylongfilename.txt, whose
        // details fill the status row.
        PanelNavigation::moveTo(panel, cursor);
        PanelPainter painter(panel, PanelWindow::layout(), {true, 0});
        PanelCanvas canvas = painter.paint();
        std::string text;
        for (int y = 1; y < canvas.height(); ++y) {
            Westring row = canvas.rowText(y);
            for (int x = 0; x < row.length(); ++x) {
                if (row[x] == EntryFormat::kRightTriangle) row[x] = L'>';
                if (row[x] == EntryFormat::kLeftTriangle) row[x] = L'<';
            }
            text += (y > 1 ? "\n" : "") + utf8(row);
        }
        return text;
    }

    test::TempDir dir;
    std::string root;
};

// One stored picture: the screen width, the listing style and the expected rows below the top
// border.
struct Picture {
    int columns;
    int style;
    const char* text;
};

// Each picture lists "..", the two directories and then the files; .profile appears in none of
// them. At 80 columns names that do not fit are cut with '>' before the extension, as in
// "averylo>.txt", and disk.img's size shows as 11773M there but as 12056327K at 132 columns.
const Picture kPictures[] = {
    {80, Settings::kStyleBrief, R"(
║..          │            │            ║
║docs        │            │            ║
║src         │            │            ║
║averylo>.txt│            │            ║
║dangling@   │            │            ║
║disk.img    │            │            ║
║readme-link@│            │            ║
║README.md   │            │            ║
╟────────────┴────────────┴────────────╢
║averylon>.txt       99 05.03.24  2:07p║
╚════════════╧════════════╧════════════╝)"},
    {80, Settings::kStyleFull, R"(
║..           │>UP-DIR<│05.03.24│ 2:07p║
║docs         │>SUBDIR<│05.03.24│ 2:07p║
║src          │>SUBDIR<│05.03.24│ 2:07p║
║averylon>.txt│      99│05.03.24│ 2:07p║
║dangling@ » >│       7│05.03.24│ 2:07p║
║disk.img     │  11773M│05.03.24│ 2:07p║
║readme-link@>│    1234│05.03.24│ 2:07p║
║README.md    │    1234│05.03.24│ 2:07p║
╟─────────────┴────────┴────────┴──────╢
║averylongfilename.txt                 ║
╚═════════════╧════════╧════════╧══════╝)"},
    {80, Settings::kStyleWide, R"(
║>UP-DIR<│..                           ║
║>SUBDIR<│docs                         ║
║>SUBDIR<│src                          ║
║      99│averylongfilename.txt        ║
║       7│dangling@                    ║
║  11773M│disk.img                     ║
║    1234│readme-link@                 ║
║    1234│README.md                    ║
╟────────┴─────────────────────────────╢
║averylon>.txt       99 05.03.24  2:07p║
╚════════╧═════════════════════════════╝)"},
    {80, Settings::kStyleBriefWide, R"(
║..                 │                  ║
║docs               │                  ║
║src                │                  ║
║averylongfilen>.txt│                  ║
║dangling@          │                  ║
║disk.img           │                  ║
║readme-link@       │                  ║
║README.md          │                  ║
╟───────────────────┴──────────────────╢
║averylon>.txt       99 05.03.24  2:07p║
╚═══════════════════╧══════════════════╝)"},
    {80, Settings::kStyleUnix, R"(
║..          │ UP-DIR│rwxr-xr-x│###│%%%║
║docs        │ SUBDIR│rwxr-xr-x│###│%%%║
║src         │ SUBDIR│rwxr-xr-x│###│%%%║
║averylo>.txt│     99│rw-r--r--│###│%%%║
║dangling@   │      7│rwxrwxrwx│###│%%%║
║disk.img    │ 11773M│rw-r--r--│###│%%%║
║readme-link@│   1234│rw-r--r--│###│%%%║
║README.md   │   1234│rw-r--r--│###│%%%║
╟────────────┴───────┴─────────┴───┴───╢
║averylon>.txt       99 05.03.24  2:07p║
╚════════════╧═══════╧═════════╧═══╧═══╝)"},
    {132, Settings::kStyleBrief, R"(
║..                   │                     │                    ║
║docs                 │                     │                    ║
║src                  │                     │                    ║
║averylongfilename.txt│                     │                    ║
║dangling@            │                     │                    ║
║disk.img             │                     │                    ║
║readme-link@         │                     │                    ║
║README.md            │                     │                    ║
╟─────────────────────┴─────────────────────┴────────────────────╢
║averylongfilename.txt                         99 05.03.24  2:07p║
╚═════════════════════╧═════════════════════╧════════════════════╝)"},
    {132, Settings::kStyleFull, R"(
║..                                   │> UP-DIR <│05.03.24│ 2:07p║
║docs                                 │> SUBDIR <│05.03.24│ 2:07p║
║src                                  │> SUBDIR <│05.03.24│ 2:07p║
║averylongfilename.txt                │        99│05.03.24│ 2:07p║
║dangling@ » missing                  │         7│05.03.24│ 2:07p║
║disk.img                             │ 12056327K│05.03.24│ 2:07p║
║readme-link@ » README.md             │      1234│05.03.24│ 2:07p║
║README.md                            │      1234│05.03.24│ 2:07p║
╟─────────────────────────────────────┴──────────┴────────┴──────╢
║averylongfilename.txt                                           ║
╚═════════════════════════════════════╧══════════╧════════╧══════╝)"},
    {132, Settings::kStyleWide, R"(
║> UP-DIR <│..                                                   ║
║> SUBDIR <│docs                                                 ║
║> SUBDIR <│src                                                  ║
║        99│averylongfilename.txt                                ║
║         7│dangling@                                            ║
║ 12056327K│disk.img                                             ║
║      1234│readme-link@                                         ║
║      1234│README.md                                            ║
╟──────────┴─────────────────────────────────────────────────────╢
║averylongfilename.txt                         99 05.03.24  2:07p║
╚══════════╧═════════════════════════════════════════════════════╝)"},
    {132, Settings::kStyleBriefWide, R"(
║..                              │                               ║
║docs                            │                               ║
║src                             │                               ║
║averylongfilename.txt           │                               ║
║dangling@                       │                               ║
║disk.img                        │                               ║
║readme-link@                    │                               ║
║README.md                       │                               ║
╟────────────────────────────────┴───────────────────────────────╢
║averylongfilename.txt                         99 05.03.24  2:07p║
╚════════════════════════════════╧═══════════════════════════════╝)"},
};

} // namespace

TEST_F(PictureTest, EveryStyleAtEightyAndOneHundredThirtyTwoColumns) {
    // Only the first three characters of each name fit the narrow Unix columns, so those are
    // replaced by ### and %%% before comparing; a missing passwd or group entry gives an empty
    // name.
    std::string user = getpwuid(geteuid()) ? getpwuid(geteuid())->pw_name : "";
    std::string group = getgrgid(getegid()) ? getgrgid(getegid())->gr_name : "";
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(testing::Message() << p.columns << " columns, style " << p.style);
        std::string got = draw(p.columns, p.style, 3);
        if (p.style == Settings::kStyleUnix) {
            replaceAll(got, "│" + user.substr(0, 3) + "│", "│###│");
            replaceAll(got, "│" + group.substr(0, 3) + "║", "│%%%║");
        }
        EXPECT_EQ(got, test::picture(p.text));
    }
}

TEST_F(PictureTest, UnixStyleAtWideScreenShowsOwnerAndGroupNames) {
    // At 132 columns the Unix style has room for the whole owner name, which is looked for right
    // after the permission string of the ".." row, the first row drawn.
    std::string got = draw(132, Settings::kStyleUnix, 0);
    std::string user = getpwuid(geteuid()) ? getpwuid(geteuid())->pw_name : "";
    std::string group = getgrgid(getegid()) ? getgrgid(getegid())->gr_name : "";
    std::string firstRow = got.substr(0, got.find('\n'));
    EXPECT_NE(firstRow.find("│rwxr-xr-x│" + user), std::string::npos) << firstRow;
    EXPECT_NE(firstRow.find(group), std::string::npos) << firstRow;
    EXPECT_NE(got.find("README.md               │      1234│rw-r--r--│"), std::string::npos);
}

TEST_F(PictureTest, TopLineCarriesThePathCentredAndStatusLineFollowsState) {
    PanelGeometry::set(80, 14, true);
    PanelWindow::layout().compute(PanelGeometry::innerWidth());
    TPanel panel;
    readInto(panel, root);
    panel.path = L"/data"; // only the picture uses it from here on
    PanelPainter painter(panel, PanelWindow::layout(), {true, 0});
    // The short path fits between the dividers, so the second painter, with a clock, draws the
    // same line.
    EXPECT_EQ(utf8(painter.paint().rowText(0)), "╔═════════════╤═ /data ╤════════╤══════╗");
    PanelPainter withClock(panel, PanelWindow::layout(), {false, 6});
    EXPECT_EQ(utf8(withClock.paint().rowText(0)), "╔═════════════╤═ /data ╤════════╤══════╗");
    panel.path = L"/a/rather/long/directory/name/for/this/narrow/panel";
    PanelPainter shortened(panel, PanelWindow::layout(), {false, 6});
    std::string top = utf8(shortened.paint().rowText(0));
    // Shortened to 40 - 4 - 6 and moved left, clear of the clock.
    EXPECT_EQ(top, "╔ /a/...me/for/this/narrow/panel ══════╗");

    // README.md has 1234 bytes and averylongfilename.txt 99, giving the 1333 bytes of the status
    // line.
    PanelTagging::tag(panel, panel.indexOf(L"README.md"), TagMode::Tag);
    PanelTagging::tag(panel, panel.indexOf(L"averylongfilename.txt"), TagMode::Tag);
    EXPECT_EQ(utf8(painter.statusText()), "    1333 bytes in 2 selected files");
    // The sequence shows the status line's precedence: quick search text replaces the tag summary,
    // and a read error replaces the search text while both are set.
    panel.quickSearch = L"rea";
    EXPECT_EQ(utf8(painter.statusText()), "Search: rea");
    panel.readError = ENOTDIR;
    EXPECT_EQ(utf8(painter.statusText()), " Error reading drive");
    panel.readError = 0x40000002;
    EXPECT_EQ(utf8(painter.statusText()), " No disk in drive");
    panel.readError = 0;
    panel.quickSearch.clear();
    PanelTagging::selectAll(panel, -1, false);
    // Untagging first and then freeing the entries leaves no entries, which yields the
    // empty-directory message.
    panel.freeEntries();
    EXPECT_EQ(utf8(painter.statusText()), "Directory is empty");
}

TEST_F(PictureTest, ColoursFollowTagsCursorAndColourRules) {
    // Rules added after SetUp's reset apply to this read: *.md files and the src directory get
    // their own foreground.
    settings().FileColours.push_back({L"*.md", L"bright red"});
    settings().DirectoryColours.push_back({L"src", L"yellow"});
    PanelGeometry::set(80, 14, true);
    PanelWindow::layout().compute(PanelGeometry::innerWidth());
    TPanel panel;
    readInto(panel, root);
    PanelPainter painter(panel, PanelWindow::layout(), {true, 0});
    int readme = panel.indexOf(L"README.md");
    int src = panel.indexOf(L"src");
    int docs = panel.indexOf(L"docs");
    // The expected values keep the high four bits of the panel or directory colour and put the
    // rule's value in the low four, so a rule changes only that part.
    EXPECT_EQ(painter.entryAttribute(readme, false), (colours[ccPanel] & 0xF0) | 0x0C);
    EXPECT_EQ(painter.entryAttribute(src, false), (colours[ccDirectories] & 0xF0) | 0x06);
    // docs matches no rule, so it keeps ccDirectories without the cursor and ccDirectoryHigh under
    // it.
    EXPECT_EQ(painter.entryAttribute(docs, false), colours[ccDirectories]);
    EXPECT_EQ(painter.entryAttribute(docs, true), colours[ccDirectoryHigh]);
    PanelTagging::tag(panel, readme, TagMode::Tag);
    // Tagging takes precedence over the file rule for README.md.
    EXPECT_EQ(painter.entryAttribute(readme, false), colours[ccTagged]);
    EXPECT_EQ(painter.entryAttribute(readme, true), colours[ccHighlightTagged]);
    // The arrow of a link whose target is missing is light red.
    PanelCanvas canvas = painter.paint();
    // Row 0 is the top border, so entry i sits on row 1 + i; column 11 follows the border, the
    // nine characters of "dangling@" and a space.
    int row = 1 + panel.indexOf(L"dangling");
    EXPECT_EQ(canvas.at(11, row).ch, 0xBBu);
    EXPECT_EQ(canvas.at(11, row).attr, (colours[ccPanel] & 0xF0) | 12);
}

TEST_F(PictureTest, PanelWindowDrawsOnTheScreenAndSetsTheTitle) {
    test::HeadlessScreen screen(80, 25);
    PanelGeometry::set(80, 25, true);
    // reread set before open makes open read the directory, as the count check confirms; the panel
    // occupies columns 40 to 79, as the 40 leading spaces on the bottom border row show.
    TPanel panel(1);
    panel.path = Westring::fromUtf8(root.c_str());
    panel.reread = true;
    PanelWindow::open(panel);
    ASSERT_TRUE(panel.window);
    EXPECT_GT(panel.count, 0);
    PanelWindow::draw(panel, true);
    EXPECT_EQ(screen.row(22), std::string(40, ' ') + "╚═════════════╧════════╧════════╧══════╝");
    EXPECT_EQ(screen.text(40, 2, 54, 2), "║docs         │");
    PanelWindow::close(panel);
    // After close the row that held the docs entry is blank again.
    EXPECT_EQ(screen.row(2), std::string(80, ' '));
}
