/*
 * Tests CommandLine through its public editing calls and compares the results as UTF-8 strings.
 * The cases cover the length cap, single-character keys, word movement and word deletion in both
 * word rules, stepping through history in both directions, prefix completion and horizontal
 * scrolling. Each case builds its own line and history, so the cases share no state.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Converting to std::string lets EXPECT_EQ compare against narrow literals and print readable text
// when a case fails.
std::string utf8(const Westring& text) {
    return text.toUtf8().c_str();
}

// Commands are appended in the order given, and the history tests show that the last one is the
// newest: historyOlder reaches "third" first.
struct History : CommandLine::Store {
    History(std::initializer_list<const wchar_t*> commands) {
        for (const wchar_t* c : commands)
            append(new Westring(c));
    }
};

// The cursor is placed only with the public keys, home and then `cursor` presses of right. For
// example, lineWith(L"abc", 3) leaves the cursor just after 'c', where right() then fails.
CommandLine lineWith(const wchar_t* text, int cursor) {
    CommandLine line;
    line.set(text);
    line.home();
    for (int i = 0; i < cursor; ++i)
        line.right();
    return line;
}

// The test expects 512 after kMaxLength accepted inserts, so the cap is 512 characters. Every
// insert after that is refused.
TEST(CommandLine, A513thCharacterIsIgnored) {
    CommandLine line;
    for (int i = 0; i < CommandLine::kMaxLength; ++i)
        ASSERT_TRUE(line.insert(L'x'));
    EXPECT_FALSE(line.insert(L'y'));
    EXPECT_EQ(line.text().length(), 512);
    // A two-character insert at the cap is refused as a whole, and the cursor stays at 512.
    EXPECT_FALSE(line.insert(Westring(L"ab")));
    EXPECT_EQ(line.cursor(), 512);
}

// Trace: the cursor starts at 2 in "ls -la". Inserting '!' gives "ls! -la" with the cursor at 3.
// Backspace removes the '!', and deleteAtCursor then removes the space, giving "ls-la". Moving
// left at 0, or moving right and deleting at the end, all return false.
TEST(CommandLine, EditingKeys) {
    CommandLine line = lineWith(L"ls -la", 2);
    line.insert(L'!');
    EXPECT_EQ(utf8(line.text()), "ls! -la");
    line.backspace();
    line.deleteAtCursor();
    EXPECT_EQ(utf8(line.text()), "ls-la");
    EXPECT_FALSE(lineWith(L"abc", 0).left());
    CommandLine end = lineWith(L"abc", 3);
    EXPECT_FALSE(end.right());
    EXPECT_FALSE(end.deleteAtCursor());
}

struct WordCase {
    const wchar_t* text;
    int cursor;
    bool brief;
    int right; // cursor after Ctrl-Right
    const char* afterDeleteRight;
};

TEST(CommandLine, WordMovementFollowsBriefWordRight) {
    const WordCase cases[] = {
        {L"cp foo.txt bar", 0, false, 3, "foo.txt bar"},
        {L"cp foo.txt bar", 0, true, 2, " foo.txt bar"},
        {L"cp foo.txt bar", 2, true, 6, "cp.txt bar"},
        {L"cp foo.txt bar", 2, false, 3, "cpfoo.txt bar"},
        {L"cp foo.txt bar", 11, false, 14, "cp foo.txt "},
    };
    for (const WordCase& c : cases) {
        // Labels each failure with the text, the start cursor and the rule used.
        SCOPED_TRACE(utf8(c.text) + " @" + std::to_string(c.cursor) + (c.brief ? " brief" : ""));
        CommandLine move = lineWith(c.text, c.cursor);
        move.wordRight(c.brief);
        EXPECT_EQ(move.cursor(), c.right);
        CommandLine del = lineWith(c.text, c.cursor);
        del.deleteWordRight(c.brief);
        EXPECT_EQ(utf8(del.text()), c.afterDeleteRight);
        EXPECT_EQ(del.cursor(), c.cursor);
    }
}

// The cursor starts at 12, on 'b' of "bar". wordLeft skips both spaces and stops at 7, the start
// of "txt", so '.' also separates words here. deleteWordLeft then removes "foo." (3 to 7), leaving
// "cp txt  bar" with the cursor at 3.
TEST(CommandLine, WordLeftAndDeleteWordLeft) {
    CommandLine line = lineWith(L"cp foo.txt  bar", 12);
    line.wordLeft();
    EXPECT_EQ(line.cursor(), 7);
    line.deleteWordLeft();
    EXPECT_EQ(utf8(line.text()), "cp txt  bar");
    EXPECT_EQ(line.cursor(), 3);
}

// After the oldest command, one more step brings back the line being typed, with the cursor at its
// end (5 = length of "typed").
TEST(CommandLine, OlderCommandsThenTheTypedLineAgain) {
    History history{L"first", L"second", L"third"};
    CommandLine line;
    line.set(L"typed");
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        line.historyOlder(history);
        seen += utf8(line.text()) + ",";
    }
    EXPECT_EQ(seen, "third,second,first,typed,");
    EXPECT_EQ(line.cursor(), 5);
}

// Going newer from the typed line wraps around to the oldest command, climbs to the newest, then
// returns to the typed line.
TEST(CommandLine, NewerCommandsWrapFromTheTypedLineToTheOldest) {
    History history{L"first", L"second", L"third"};
    CommandLine line;
    line.set(L"typed");
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        line.historyNewer(history);
        seen += utf8(line.text()) + ",";
    }
    EXPECT_EQ(seen, "first,second,third,typed,");
}

// The two characters before the cursor, "ma", match "MAKE test" and "make all" regardless of case,
// while "ls" and "cat x" are skipped. The newest match comes first, and the cursor stays at 2 so
// the prefix is kept. A third forward call wraps around to "MAKE test", and a backward call moves
// to the other match.
TEST(CommandLine, CompletionWalksMatchesAndWraps) {
    History history{L"make all", L"ls", L"MAKE test", L"cat x"};
    CommandLine line = lineWith(L"ma", 2);
    ASSERT_TRUE(line.complete(history, true));
    EXPECT_EQ(utf8(line.text()), "MAKE test");
    EXPECT_EQ(line.cursor(), 2);
    ASSERT_TRUE(line.complete(history, true));
    EXPECT_EQ(utf8(line.text()), "make all");
    ASSERT_TRUE(line.complete(history, true));
    EXPECT_EQ(utf8(line.text()), "MAKE test") << "a full turn wraps around";
    ASSERT_TRUE(line.complete(history, false));
    EXPECT_EQ(utf8(line.text()), "make all");

    // When nothing matches "zz", complete returns false and the text is left unchanged.
    CommandLine none = lineWith(L"zz tail", 2);
    EXPECT_FALSE(none.complete(history, true));
    EXPECT_EQ(utf8(none.text()), "zz tail");
}

// With 100 characters and the cursor at the end, a 60-column view must begin at column 100 - 60 +
// 1 = 41 for the cursor to stay visible. At home, or when the line fits, the view begins at 0.
TEST(CommandLine, ScrollKeepsTheCursorVisible) {
    CommandLine line;
    for (int i = 0; i < 100; ++i)
        line.insert(L'a');
    EXPECT_EQ(line.scrollFor(60), 41);
    line.home();
    EXPECT_EQ(line.scrollFor(60), 0);
    CommandLine shortLine = lineWith(L"abc", 3);
    EXPECT_EQ(shortLine.scrollFor(60), 0);
}

} // namespace
