/*
 * Exercises messageBox, messageLines and shortenPath. Each box runs with a queued key, and the
 * test checks its return code. A clock-refresh hook captures the screen text and colours the first
 * time the box waits, because the box is gone again by the time messageBox returns. messageLines
 * and shortenPath are checked through tables of input, width and expected output, where a trailing
 * cut mark shows that text was dropped.
 */
#include <string>
#include <vector>

#include "console/KeyCodes.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ShortenPath.h"
#include "tests/support/screen/ScreenTest.h"

namespace {

using test::picture;

std::string narrow(const Westring& text) {
    // Converts to UTF-8 so results compare as std::string and print in failure messages.
    return text.toUtf8().c_str();
}

class MessageBoxTest : public test::ScreenTest {
protected:
    // Takes a picture of the screen the first time the box waits for a key.
    void snapshotWhileWaiting(int x1, int y1, int x2, int y2) {
        // The hook fires while the box waits for a key. The empty check keeps only the first
        // snapshot, and the region bounds are captured by value.
        console().setClockRefresh([=] {
            if (!shown.empty()) return;
            shown = screenText(x1, y1, x2, y2);
            shownAttrs = screenAttrs(x1, y1, x2, y2);
        });
    }
    // Both stay empty until the hook fires; each test gets a fresh object, so there is one
    // snapshot per test.
    std::string shown, shownAttrs;
};

TEST_F(MessageBoxTest, SingleOkButtonLayoutAndColours) {
    // The box is 18 columns by 5 rows: 14 characters of text plus 4 for frame and margins, by 1
    // line plus 4.
    snapshotWhileWaiting(31, 6, 48, 10);
    pushKey(kbEnter);
    // Enter on the single OK button answers 'y'.
    EXPECT_EQ(messageBox(L"File not found", L"/tmp/x", mbOk), 'y');
    // 14 + 4 columns wide, 1 + 4 rows high, centred and one third down.
    EXPECT_EQ(shown, picture(R"(
╔════════════════╗
║ File not found ║
║     /tmp/x     ║
║     [ OK ]     ║
╚════════════════╝)"));
    // The box in the "Errors" colour; the focused button in "Input Fields"
    // with its O marked.
    EXPECT_EQ(shownAttrs.substr(3 * 18, 3 * 18 - 1),
              "4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F 4F");
    // Each cell takes three characters in the attribute string (two hex digits and a space or line
    // break), so row r starts at 3 × 18 × r. This reads row 3 from its seventh cell: the six cells
    // of "[ OK ]", where the O is marked.
    EXPECT_EQ(shownAttrs.substr(3 * (3 * 18) + 3 * 6, 3 * 6 - 1), "30 30 3E 30 30 30");
    // After messageBox returns, the cell inside the former box is blank again.
    EXPECT_EQ(console().cellAt(40, 7).ch, static_cast<uint32_t>(' ')); // the box is gone
}

TEST_F(MessageBoxTest, MessagesColourAndWidthFromTheButtonSet) {
    snapshotWhileWaiting(0, 0, 79, 24);
    pushKey(kbEsc);
    // Esc answers 27 whatever buttons are shown.
    EXPECT_EQ(messageBox(L"Copy?", nullptr, mbOkCancelSkipAllNoneOlder | mbMessage), 27);
    // 61 rounded up to 62, plus 4: columns 7 to 72.
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        size_t start = 0;
        // Splits the snapshot at line breaks; the text after the last break is the final line.
        for (size_t end; (end = shown.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(shown.substr(start, end - start));
        out.push_back(shown.substr(start));
        return out;
    }();
    // The box starts after 7 spaces. substr(0, 10) takes those spaces plus the three UTF-8 bytes
    // of the frame corner.
    EXPECT_EQ(lines[6].substr(0, 10), "       ╔");
    EXPECT_NE(lines[9].find("[ OK ]  [ Cancel ]  [ Skip ]  [ All ]  [ None ]  [ All Older ]"),
              std::string::npos);
    // Checks the attribute of screen row 7, column 10, inside the mbMessage box, which is drawn in
    // a different colour from the error box above.
    EXPECT_EQ(shownAttrs.substr(7 * (3 * 80) + 3 * 10, 2), "70");
}

struct AnswerCase {
    int flags;
    uint32_t key;
    int answer;
};

TEST_F(MessageBoxTest, AnswersByLetterHotKeyEnterAndEsc) {
    // Answers are lower-case letters whatever the case of the key typed ('S' gives 's'). Alt hot
    // keys give the same answers as letters. Enter gives the first button's answer. Even
    // mbNoButtons answers Enter with 'y' and Esc with 27.
    const AnswerCase cases[] = {
        {mbOk, kbEnter, 'y'},
        {mbOk, 'y', 'y'},
        {mbOk, kbAlt('o'), 'y'},
        {mbOk, kbEsc, 27},
        {mbOkCancel, kbEsc, 27},
        {mbOkCancelSkipAllNone, 's', 's'},
        {mbOkCancelSkipAllNone, 'S', 's'},
        {mbOkCancelSkipAllNone, 'a', 'a'},
        {mbOkCancelSkipAllNone, kbAlt('e'), 'e'},
        {mbOkCancelSkipAllNone, kbAlt('a'), 'a'},
        {mbOkCancelSkipAllNoneOlder, 'd', 'd'},
        {mbOkCancelSkipAllNoneOlder, kbAlt('d'), 'd'},
        {mbRetrySkipCancel, kbEnter, 'r'}, // Retry is the first button
        {mbRetrySkipCancel, kbAlt('r'), 'r'},
        {mbRetrySkipCancel, kbAlt('s'), 's'},
        {mbRetrySkipCancel, 'R', 'r'},
        {mbNoButtons, kbEnter, 'y'},
        {mbNoButtons, kbEsc, 27},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + " key " + std::to_string(c.key));
        pushKey(c.key);
        EXPECT_EQ(messageBox(L"Question", L"", c.flags), c.answer);
        // Drops anything the box left unread so it cannot answer the next case.
        console().eventQueue().clear();
    }
}

TEST_F(MessageBoxTest, LongTextIsSplitAtSpaces) {
    const Westring text(L"The file could not be copied because the destination disk is full "
                        L"and nothing more can be written there");
    snapshotWhileWaiting(0, 0, 79, 24);
    pushKey(kbEnter);
    messageBox(text,
               Westring(L"/home/user/a/very/long/path/that/will/not/fit/into/the/box/"
                        L"at/all/because/it/is/much/too/long.txt"),
               mbOk);
    // The long text breaks after "and", at the last space that fits the line.
    EXPECT_NE(shown.find("The file could not be copied because the destination disk is full and"),
              std::string::npos);
    EXPECT_NE(shown.find("nothing more can be written there"), std::string::npos);
    // The path keeps its leading "/home/" and its tail, joined by "...", to fit the box width.
    EXPECT_NE(
        shown.find("║ /home/...ill/not/fit/into/the/box/at/all/because/it/is/much/too/long.txt ║"),
        std::string::npos);
}

struct LinesCase {
    const char* name;
    std::wstring text;
    int columns;
    int maxLines;
    std::vector<std::string> lines;
};

TEST(MessageLines, SplitCutAndLimit) {
    // The mark appended to the last kept line when lines beyond the limit are dropped.
    const std::string cut = "\x10";
    // As the no-space case shows, 18 columns leave 10 characters per line. So "aaaa bbbb cccc",
    // which is 14 characters, breaks at the space after "bbbb". A space only at index 0 is not
    // used as a break point, so the cut falls at 10 characters.
    const LinesCase cases[] = {
        {"short", L"Short text", 80, 21, {"Short text"}},
        {"cut at the last space", L"aaaa bbbb cccc", 18, 21, {"aaaa bbbb", "cccc"}},
        {"line ends", L"one\ntwo\r\nthree", 80, 21, {"one", "two", "three"}},
        // No space before the limit: cut at the limit, nothing is lost.
        {"no space", L"abcdefghijklmnop", 18, 21, {"abcdefghij", "klmnop"}},
        {"space only at the start", L" abcdefghijklmnop", 18, 21, {" abcdefghi", "jklmnop"}},
        {"too many lines", L"1\n2\n3\n4\n5", 80, 3, {"1", "2", "3" + cut}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Westring> lines =
            messageLines(Westring(c.text.c_str()), c.columns, c.maxLines);
        std::vector<std::string> got;
        for (const Westring& line : lines)
            got.push_back(narrow(line));
        EXPECT_EQ(got, c.lines);
    }
}

TEST_F(MessageBoxTest, TextTallerThanTheScreenStillFits) {
    std::wstring text;
    // 60 lines are far more than the 25 screen rows, so messageLines must limit them for the frame
    // to fit.
    for (int i = 0; i < 60; ++i)
        text += L"line\n";
    snapshotWhileWaiting(0, 0, 79, 24);
    pushKey(kbEnter);
    EXPECT_EQ(messageBox(Westring(text.c_str()), Westring(), mbOk), 'y');
    // The frame's top and bottom are both on the screen.
    EXPECT_NE(shown.find("╔"), std::string::npos);
    EXPECT_NE(shown.find("╚"), std::string::npos);
    EXPECT_NE(shown.find("[ OK ]"), std::string::npos);
}

struct ShortenCase {
    const wchar_t* text;
    int max;
    const wchar_t* expected;
};

TEST(ShortenPath, Cases) {
    // At 20, "/home/" + "..." + the last 11 characters gives exactly 20. When there is no second
    // "/" or no room after the prefix, the text is cut to max - 1 and the cut mark fills the last
    // place. At 10 only one tail character fits, and at 0 the result is empty.
    const ShortenCase cases[] = {
        {L"/home/user/projects/file.txt", 20, L"/home/...ts/file.txt"},
        {L"/home/user/projects/file.txt", 28, L"/home/user/projects/file.txt"},
        {L"abcdefghijklmnopqrstuvwxyz0123", 20, L"abcdefghijklmnopqrs\x10"},
        {L"/abcdefghijklmnopqrstuvwxyz", 10, L"/abcdefgh\x10"}, // no second "/"
        {L"/home/user/projects/file.txt", 9, L"/home/us\x10"},  // no room after the prefix
        {L"/home/user/projects/file.txt", 10, L"/home/...t"},
        {L"abc", 0, L""},
    };
    for (const ShortenCase& c : cases) {
        Westring text(c.text);
        shortenPath(text, c.max);
        EXPECT_TRUE(text.sameAs(c.expected))
            << narrow(Westring(c.text)) << " at " << c.max << " gave " << narrow(text);
    }
}

} // namespace
