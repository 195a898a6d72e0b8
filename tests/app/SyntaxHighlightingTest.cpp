/*
 * Tests viewer and editor syntax colouring driven by a per-user rules file in the fixture's home.
 * Each test starts the program, puts the cursor on a C file whose block comment spans two lines,
 * and reads the attribute of each cell the screen showed at the first wait. In the expectations,
 * 1F marks the int keyword, 16 the comment and 1B plain text.
 */
#include "tests/app/AppFixture.h"

#include "console/KeyCodes.h"
#include "viewer/FileStatusStore.h"

#include <sstream>

namespace test {
namespace {

// The user's own rules (which win over the shared ones) colour "int" bright
// white and comments yellow on the viewer's blue.
class SyntaxHighlightingTest : public AppTest {
protected:
    SyntaxHighlightingTest() {
        // Clears the shared store so state recorded for a file by an earlier test cannot affect
        // this one.
        FileStatusStore::global().clear();
        m_home.mkdir(".vnl");
        m_home.write(".vnl/syntax.ini",
                     "[C:*.c]\nwords:bright white:int\nblockcomment:yellow:/*:*/\n");
        // The comment opens on the first line and closes on the second, so colouring has to carry
        // its state across lines.
        m_root.write("tree/hi.c", "int x; /* a\nb */ x\n");
    }

    // The attributes the screen showed for `count` cells from the first
    // place `text` was shown, as screenWhenWaiting left them.
    std::string attributesOf(const std::string& shown, const std::string& text, int count) {
        // Walks the shown text and the attribute dump in step, so each screen line is paired with
        // its own attributes.
        std::istringstream lines(shown), attributeLines(m_shownAttrs);
        std::string line, attributes;
        while (std::getline(lines, line) && std::getline(attributeLines, attributes)) {
            const size_t x = line.find(text);
            // Each cell takes two hex digits and a space, so cell x starts at x*3. Count cells
            // take count*3-1 characters without the trailing space; 11 cells give 32.
            if (x != std::string::npos) return attributes.substr(x * 3, count * 3 - 1);
        }
        ADD_FAILURE() << text << " is not shown in\n" << shown;
        return "";
    }
};

// The screen can be looked at once per test: when the program first waits.
TEST_F(SyntaxHighlightingTest, ViewerColoursByTheUsersRules) {
    start();
    cursorTo("hi.c");
    const std::string shown = screenWhenWaiting({kbF3});
    EXPECT_EQ(attributesOf(shown, "int x; /* a", 11), "1F 1F 1F 1B 1B 1B 1B 16 16 16 16");
    EXPECT_EQ(attributesOf(shown, "b */ x", 6), "16 16 16 16 1B 1B") << "the comment goes on";
}

TEST_F(SyntaxHighlightingTest, AltHSwitchesTheViewersColouringOff) {
    start();
    cursorTo("hi.c");
    const std::string plain = screenWhenWaiting({kbF3, kbAlt('h')});
    // With colouring off, every cell is plain.
    EXPECT_EQ(attributesOf(plain, "int x; /* a", 11), "1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B");
}

TEST_F(SyntaxHighlightingTest, AltHTwiceColoursTheViewAgain) {
    start();
    cursorTo("hi.c");
    const std::string again = screenWhenWaiting({kbF3, kbAlt('h'), kbAlt('h')});
    // A second Alt-H restores the colouring, including the comment state carried into the next
    // line.
    EXPECT_EQ(attributesOf(again, "b */ x", 6), "16 16 16 16 1B 1B");
}

TEST_F(SyntaxHighlightingTest, EditorColoursByTheUsersRules) {
    start();
    cursorTo("hi.c");
    const std::string shown = screenWhenWaiting({kbF4});
    EXPECT_EQ(attributesOf(shown, "int x; /* a", 11), "1F 1F 1F 1B 1B 1B 1B 16 16 16 16");
    EXPECT_EQ(attributesOf(shown, "b */ x", 6), "16 16 16 16 1B 1B");
}

TEST_F(SyntaxHighlightingTest, AltHSwitchesTheEditorsColouringOff) {
    start();
    cursorTo("hi.c");
    const std::string plain = screenWhenWaiting({kbF4, kbAlt('h')});
    EXPECT_EQ(attributesOf(plain, "b */ x", 6), "1B 1B 1B 1B 1B 1B");
}

TEST_F(SyntaxHighlightingTest, EditorColoursTypedTextAsItIsTyped) {
    start();
    cursorTo("hi.c");
    m_screen.pushKeys({kbF4, kbDown, kbEnd});
    m_screen.pushText(" /*");
    // Leaving asks about the change: discard it.
    m_screen.window().setStarvationKeys({kbEsc, 'd'});
    const std::string shown = screenWhenWaiting({});
    // The old cells keep their colours, and the new space is plain while the typed opener is
    // coloured as a comment at once.
    EXPECT_EQ(attributesOf(shown, "b */ x /*", 9), "16 16 16 16 1B 1B 1B 16 16");
}

TEST_F(SyntaxHighlightingTest, FileOfNoKnownKindIsPlain) {
    start();
    cursorTo("a.txt");
    const std::string shown = screenWhenWaiting({kbF3});
    // a.txt matches no section's pattern, so every cell stays plain.
    EXPECT_EQ(attributesOf(shown, "0123", 4), "1B 1B 1B 1B");
}

TEST_F(SyntaxHighlightingTest, MissingIncludeIsShownInAMessageBox) {
    // The include comes before the words rule; the message box must name both the missing file and
    // the system's error text.
    m_home.write(".vnl/syntax.ini", "[C:*.c]\n!include gone.ini\nwords:bright white:int\n");
    start();
    cursorTo("hi.c");
    const std::string box = screenWhenWaiting({kbF3});
    EXPECT_NE(box.find("No such file or directory"), std::string::npos) << box;
    EXPECT_NE(box.find("gone.ini"), std::string::npos) << box;
}

} // namespace
} // namespace test
