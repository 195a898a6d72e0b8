/*
 * Tests single dialog controls on the headless screen: static text, two- and three-state check
 * boxes, push buttons, integer fields and exit keys. Each test queues keys or clicks, runs the
 * dialog until an exit key ends it, and then reads the bound variables and the drawn cells. A
 * dialog can be run again after it returns, so a test can feed input in batches and check the
 * target between runs.
 */
#include <vector>

#include "console/KeyCodes.h"
#include "dialogs/Dialog.h"
#include "dialogs/FieldHistory.h"
#include "tests/support/screen/ScreenTest.h"

namespace {

using test::picture;

class ControlsTest : public test::ScreenTest {};

TEST_F(ControlsTest, StaticTextUsesTheDialogColourAndCentresOnNegativeX) {
    Dialog d(0, 0, 21, 3, 0x70);
    d.addStaticText(0, 0, "Left");
    d.addStaticText(-1, 1, "Mid", 0x1E);
    EXPECT_EQ(screenText(1, 1, 20, 2), picture(R"(
Left                
        Mid         )"));
    // "Mid" is centred in the 20-cell inside: (20 - 3) / 2 = 8, so it lands on screen column 1 + 8
    // = 9.
    EXPECT_EQ(screenAttrs(9, 2, 9, 2), "1E");
    EXPECT_FALSE(d.element(0)->focusable());
    // Centred or not, 8-bit text is in the console code page (850: 0x82 is e
    // acute).
    d.addStaticText(0, 0, "\x82");
    d.addStaticText(-1, 1, "\x82");
    // The cell holds the Unicode code point U+00E9, not the code page byte.
    EXPECT_EQ(console().cellAt(1, 1).ch, 0xE9u);
    // One centred character: (20 - 1) / 2 = 9, so screen column 10.
    EXPECT_EQ(console().cellAt(10, 2).ch, 0xE9u);
}

struct BoxCase {
    std::vector<uint32_t> keys;
    uint8_t initial;
    uint8_t plain;  // CheckBox
    uint8_t states; // CheckBox3S
};

TEST_F(ControlsTest, CheckBoxKeys) {
    // Space toggles the plain box and cycles the three-state box 0, 1, 2, 0. Ins sets the plain
    // box and steps the three-state box forward. Del clears the plain box only.
    const BoxCase cases[] = {
        {{kbSpace}, 0, 1, 1},
        {{kbSpace, kbSpace}, 0, 0, 2},
        {{kbSpace, kbSpace, kbSpace}, 0, 1, 0},
        {{kbIns}, 0, 1, 1},
        {{kbIns}, 1, 1, 2},
        {{kbDel}, 1, 0, 1}, // Delete leaves a three-state box alone
        {{kbDel}, 2, 0, 2},
        {{kbAlt('k')}, 0, 1, 1},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys) + " from " + std::to_string(c.initial));
        // The plain box has only 0 or 1, so a starting state of 2 becomes 1 for it.
        uint8_t plain = c.initial ? 1 : 0, states = c.initial;
        Dialog d(0, 0, 39, 5, 0x70);
        d.addCheckBox(1, 0, 1, &plain, "Chec_k", true);
        d.addCheckBox3S(1, 1, 1, &states, "Chec_k 3", true);
        d.addExitKey(kbF10);
        for (uint32_t key : c.keys)
            pushKey(key);
        pushKey(kbF10);
        d.run();
        EXPECT_EQ(plain, c.plain);
        // The same dialog is run again with the focus on the three-state box. The Alt+K case is
        // replayed as Space, because both labels mark k.
        d.setFocus(1);
        for (uint32_t key : c.keys)
            pushKey(key == kbAlt('k') ? kbSpace : key);
        pushKey(kbF10);
        d.run();
        EXPECT_EQ(states, c.states);
    }
}

TEST_F(ControlsTest, CheckBoxDrawingAndLabelPlacement) {
    uint8_t a = 1, b = 0, c = 1;
    Dialog d(0, 0, 39, 5, 0x70);
    // The final true puts the label to the right of the box; false, as for "Left", puts it to the
    // left.
    d.addCheckBox(1, 0, 1, &a, "_Right", true);
    d.addCheckBox(12, 1, 1, &b, "Left", false);
    d.addCheckBox3S(1, 2, 1, &c, "Three", true);
    EXPECT_EQ(screenText(2, 1, 12, 1), "[X]  Right ");
    EXPECT_EQ(screenText(7, 2, 15, 2), "Left  [ ]");
    EXPECT_EQ(screenText(2, 3, 11, 3), "[·]  Three");
    // The focused box shows the cursor between its brackets.
    EXPECT_EQ(console().cursorColumn(), 3);
    EXPECT_EQ(console().cursorRow(), 1);
}

TEST_F(ControlsTest, ClickOnBoxOrLabelToggles) {
    uint8_t a = 0, b = 0;
    Dialog d(0, 0, 39, 5, 0x70);
    d.addCheckBox(1, 0, 1, &a, "Right", true);
    d.addCheckBox(12, 1, 1, &b, "Left", false);
    d.addExitKey(kbF10);
    // Click coordinates are screen cells; the inside starts at cell (1, 1).
    screen().pushClick(10, 1); // on the label "Right"
    screen().pushClick(8, 2);  // on the label "Left"
    screen().pushClick(14, 2); // on the box: toggles back
    screen().pushClick(30, 1); // beside both: nothing
    pushKey(kbF10);
    d.run();
    // The first box was toggled once, by its label; the second box twice, by its label and then
    // its box.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // The focus stays on the last control clicked, because the click beside both boxes leaves it
    // alone.
    EXPECT_EQ(d.focus(), 1);
}

TEST_F(ControlsTest, PushButtonSpaceAndClick) {
    {
        Dialog d(0, 0, 39, 5, 0x70);
        d.addPushButton(1, 1, 1, 'a', "Alpha");
        d.addPushButton(12, 1, 0, 'b', "Beta");
        // Right moves the focus from Alpha to Beta, and Space presses it, so run returns Beta's
        // code.
        pushKeys({kbRight, kbSpace});
        EXPECT_EQ(d.run(), 'b');
    }
    {
        Dialog d(0, 0, 39, 5, 0x70);
        d.addPushButton(1, 1, 1, 'a', "Alpha");
        d.addPushButton(12, 1, 0, 'b', "Beta");
        screen().pushPress(14, 2);
        // run(0) handles the queued press and then times out, returning 0.
        EXPECT_EQ(d.run(0), 0);
        EXPECT_EQ(d.focus(), 1); // a press only focuses
        screen().pushRelease(20, 2);
        // The release, even off the button, completes the click begun on Beta.
        EXPECT_EQ(d.run(), 'b');
    }
}

TEST_F(ControlsTest, IntegerFieldTakesDigitsOnly) {
    int value = 0;
    Dialog d(0, 0, 39, 5, 0x70);
    d.addIntegerField(1, 0, 1, &value, 6, false, FieldHistory::kNone);
    d.addExitKey(kbF10);
    // 'x' and '-' are rejected, so only "12" reaches the field.
    pushKeys({'1', 'x', '-', '2', kbF10});
    d.run();
    EXPECT_EQ(value, 12);
    pushKeys({kbBackspace, kbF10});
    d.run();
    EXPECT_EQ(value, 1);
    // The field pads its text to its width of 6 cells.
    EXPECT_EQ(screenText(2, 1, 7, 1), "1     ");
    pushKeys({kbBackspace, kbF10});
    d.run();
    EXPECT_EQ(value, 0);
    // Without keep-text, emptying the field sets the target to 0 and rebuilds the text as "0".
    EXPECT_EQ(screenText(2, 1, 7, 1), "0     "); // re-created from the target
}

TEST_F(ControlsTest, IntegerFieldWithKeepTextMayStayEmpty) {
    int value = 7;
    Dialog d(0, 0, 39, 5, 0x70);
    d.addIntegerField(1, 0, 1, &value, 6, true, FieldHistory::kNone);
    d.addExitKey(kbF10);
    pushKeys({kbEnd, kbBackspace, kbF10});
    d.run();
    // With keep-text, an empty field gives 0 but stays blank until the dialog is drawn again.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(screenText(2, 1, 7, 1), "      ");
    value = 42;
    d.draw(0);
    EXPECT_EQ(screenText(2, 1, 7, 1), "42    ");
}

TEST_F(ControlsTest, IntegerFieldDigitsBeyondTheIntRangeGiveTheLargestInt) {
    int value = 0;
    Dialog d(0, 0, 39, 5, 0x70);
    d.addIntegerField(1, 0, 1, &value, 20, true, FieldHistory::kNone);
    d.addExitKey(kbF10);
    for (int i = 0; i < 20; ++i)
        pushKey('9');
    pushKey(kbF10);
    d.run();
    // Twenty nines exceed int, so the target is clamped to the largest int, while the text keeps
    // at most 18 digits.
    EXPECT_EQ(value, 2147483647);
    EXPECT_EQ(screenText(2, 1, 19, 1), "999999999999999999"); // at most 18 digits
}

TEST_F(ControlsTest, ExitKeyEndsWithItsCode) {
    uint8_t flag = 0;
    Dialog d(0, 0, 39, 5, 0x70);
    d.addCheckBox(1, 0, 1, &flag, "Flag", true);
    d.addExitKey(kbF2);
    pushKey(kbF2);
    // An exit key returns its own key code even though no button exists.
    EXPECT_EQ(d.run(), static_cast<int>(kbF2));
}

} // namespace
