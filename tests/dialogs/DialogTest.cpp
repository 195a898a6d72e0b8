/*
 * Tests whole dialogs on the headless screen: button row layout, the ways a run picks its result,
 * focus movement through radio groups and button rows, the canChangeFocus and focusChanged hooks,
 * hot key tables, Alt key decoding, screen restoration, and events sent from another thread. Input
 * is queued before run() is called. In these tests run() returns the code of the button or exit
 * key that ended it, 27 for a cancel, 13 for Enter with no buttons, or 0 on a time-out.
 */
#include <thread>

#include "console/KeyCodes.h"
#include "dialogs/AltKeys.h"
#include "dialogs/Dialog.h"
#include "dialogs/ListBoxString.h"
#include "tests/support/screen/ScreenTest.h"

namespace {

using test::picture;

class DialogTest : public test::ScreenTest {};

// A dialog at the top-left corner: frame at column 0 and row 0, so the inside
// starts at screen cell (1, 1).
constexpr int kLeft = 0, kTop = 0;

TEST_F(DialogTest, OkCancelRowIsCentredWithTwoCellGap) {
    Dialog d(kLeft, kTop, 39, 4, 0x70); // 40 columns wide, inside 38
    const int first = d.addOkCancel(-1, 1, 1);
    EXPECT_EQ(first, 0);
    // "[ OK ]" is 6 cells, the gap is 2 and "[ Cancel ]" is 10, 18 in all. (38 - 18) / 2 = 10,
    // which puts Cancel at 10 + 6 + 2 = 18.
    EXPECT_EQ(d.element(0)->x(), 10);
    EXPECT_EQ(d.element(1)->x(), 18);
    EXPECT_EQ(screenText(11, 2, 28, 2), "[ OK ]  [ Cancel ]");
    // A negative row counts from the bottom of the inside.
    const Dialog::Button more[] = {{'m', "_More"}, {0, nullptr}};
    // In this dialog, row -1 maps to inside row 2, its last one.
    const int index = d.addButtons(2, -1, 1, more);
    EXPECT_EQ(d.element(index)->y(), 2);
}

// A check box first (so the default button does not have the focus), then
// "_OK" with its own code and "Cancel".
struct DefaultCase {
    const char* name;
    void (*input)(test::HeadlessScreen&);
};

TEST_F(DialogTest, HotKeyKeyCodeEnterAndRightClickGiveTheDefaultButtonsCode) {
    // Every case must pick "_OK", whose code is 'd' and whose hot key is o, while the check box
    // has the focus.
    const DefaultCase cases[] = {
        {"Alt+O", [](test::HeadlessScreen& s) { s.pushKey(kbAlt('o')); }},
        {"key code", [](test::HeadlessScreen& s) { s.pushKey('d'); }},
        {"key code upper case", [](test::HeadlessScreen& s) { s.pushKey('D'); }},
        {"Enter", [](test::HeadlessScreen& s) { s.pushKey(kbEnter); }},
        {"right click",
         [](test::HeadlessScreen& s) {
             // A right-button press and release.
             s.pushPress(30, 10, CConsole::TEvent::RightButton);
             s.pushRelease(30, 10, CConsole::TEvent::RightButton);
         }},
    };
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t flag = 0;
        Dialog d(kLeft, kTop, 39, 6, 0x70);
        d.addCheckBox(1, 0, 1, &flag, "Flag", true);
        d.addPushButton(1, 3, 1, 'd', "_OK");
        d.addPushButton(10, 3, 0, 27, "Cancel");
        c.input(screen());
        EXPECT_EQ(d.run(), 'd');
    }
}

TEST_F(DialogTest, DefaultButtonShowsHotKeyAndBracketsUntilFocused) {
    Dialog d(kLeft, kTop, 39, 6, 0x70);
    uint8_t flag = 0;
    d.addCheckBox(1, 0, 1, &flag, "Flag", true);
    d.addPushButton(1, 3, 1, 13, "_OK");
    d.addPushButton(10, 3, 0, 27, "Cancel");
    EXPECT_EQ(screenText(2, 4, 7, 4), "[ OK ]");
    // On the grey dialog colour a hot key flips bit 0 of the foreground.
    EXPECT_EQ(screenAttrs(2, 4, 7, 4), "71 70 71 70 70 71");
    EXPECT_EQ(screenAttrs(11, 4, 20, 4), "70 70 70 70 70 70 70 70 70 70");
    d.setFocus(1);
    // Once focused, the button uses 0x30: its hot key becomes 3E and its brackets are no longer
    // marked.
    EXPECT_EQ(screenAttrs(2, 4, 7, 4), "30 30 3E 30 30 30");
}

TEST_F(DialogTest, PressAndReleaseOutsideCancels) {
    Dialog d(kLeft, kTop, 39, 6, 0x70);
    d.addPushButton(1, 3, 1, 'd', "_OK");
    screen().pushClick(60, 20);
    // A press and release both outside the dialog cancel with 27, the Esc code.
    EXPECT_EQ(d.run(), 27);
}

TEST_F(DialogTest, PressInsideAndReleaseOutsideDoesNothing) {
    Dialog d(kLeft, kTop, 39, 6, 0x70);
    d.addPushButton(1, 3, 1, 'd', "_OK");
    screen().pushPress(20, 2);
    screen().pushRelease(60, 20);
    screen().pushKey('d');
    // The release outside is ignored, so run ends only with the queued 'd'.
    EXPECT_EQ(d.run(), 'd');
}

TEST_F(DialogTest, PressOnAControlForgetsAnEarlierPressOutside) {
    Dialog d(kLeft, kTop, 39, 6, 0x70);
    d.addPushButton(1, 3, 1, 'd', "_OK");
    screen().pushPress(60, 20);
    // The press outside is dropped, so the later release outside does not cancel.
    screen().pushPress(3, 4); // on the button, which takes it
    screen().pushRelease(60, 20);
    screen().pushKey('d');
    EXPECT_EQ(d.run(), 'd');
}

TEST_F(DialogTest, MiddleClickDoesNotEndTheDialog) {
    Dialog d(kLeft, kTop, 39, 6, 0x70);
    d.addPushButton(1, 3, 1, 'd', "_OK");
    // The middle button neither cancels nor selects; only the queued 'd' ends the run.
    screen().pushClick(20, 2, CConsole::TEvent::OtherButton);
    screen().pushKey('d');
    EXPECT_EQ(d.run(), 'd');
}

TEST_F(DialogTest, SetDefaultMovesEnterToAnotherButton) {
    uint8_t flag = 0;
    Dialog d(kLeft, kTop, 39, 6, 0x70);
    d.addCheckBox(1, 0, 1, &flag, "Flag", true);
    d.addPushButton(1, 3, 1, 'a', "_Apply");
    const int cancel = d.addPushButton(12, 3, 0, 27, "Cancel");
    d.setDefault(0); // not a push button: ignored
    d.setDefault(cancel);
    // Cancel sits at inside x 12, so screen column 13 is its '[' bracket, now marked as the
    // default.
    EXPECT_EQ(screenAttrs(13, 4, 13, 4), "71"); // the default's bracket is marked
    pushKey(kbEnter);
    EXPECT_EQ(d.run(), 27);
}

TEST_F(DialogTest, EmptyDialogEndsWithEscAndEnterWithoutButtonsGives13) {
    {
        Dialog d(kLeft, kTop, 19, 4, 0x70);
        pushKey(kbEsc);
        // With no elements, Esc alone ends the dialog.
        EXPECT_EQ(d.run(), 27);
    }
    uint8_t flag = 0;
    Dialog d(kLeft, kTop, 19, 4, 0x70);
    d.addCheckBox(1, 0, 1, &flag, "Flag", true);
    pushKey(kbEnter);
    // Enter with no push button returns 13.
    EXPECT_EQ(d.run(), 13);
}

TEST_F(DialogTest, TimeOutEndsRunWithZero) {
    Dialog d(kLeft, kTop, 19, 4, 0x70);
    d.addPushButton(1, 1, 1, 13, "_OK");
    // With nothing queued, run(0) returns 0 at once.
    EXPECT_EQ(d.run(0), 0);
}

TEST_F(DialogTest, DestructionRestoresTheScreen) {
    const std::string before = screenText();
    {
        Dialog d(-1, -3, 40, 8, 0x70);
        d.addOkCancel(-1, -1, 1);
        EXPECT_NE(screenText(), before);
    }
    EXPECT_EQ(screenText(), before);
    // After destruction, the cursor size is 0.
    EXPECT_EQ(console().cursorSize(), 0);
}

// Focus: field | three radio buttons | check box | OK Cancel.
class FocusTest : public DialogTest {
protected:
    // Element indices are shown after each call; the focus expectations below refer to them.
    void build(Dialog& d, int radioGroupFlag) {
        d.addStringField(1, 0, 1, &text, 10, -1, 13); // 0
        // Group flag 1 enters the group at its first element, 2 at its
        // current member.
        d.addRadioButton(1, 1, radioGroupFlag, &choice, 0, "_Zero"); // 1
        d.addRadioButton(1, 2, 0, &choice, 1, "O_ne");               // 2
        d.addRadioButton(1, 3, 0, &choice, 2, "_Two");               // 3
        d.addCheckBox(1, 4, 1, &flag, "_Flag", true);                // 4
        d.addOkCancel(-1, 6, 1);                                     // 5, 6
        d.addExitKey(kbF10);                                         // 7
    }
    Westring text;
    int choice = 2;
    uint8_t flag = 0;
};

struct FocusCase {
    std::vector<uint32_t> keys;
    int focus;
    int choice;
};

TEST_F(FocusTest, TabShiftTabAndArrowsFollowTheGroups) {
    // Tab from the field enters the radio group at its selected member, 3, because choice is 2.
    // Down from 3 wraps to 1 and selects choice 0, while Up twice goes 3, 2, 1.
    const FocusCase cases[] = {
        {{}, 0, 2},
        {{kbTab}, 3, 2},         // the selected radio button
        {{kbTab, kbDown}, 1, 0}, // arrows wrap within the group and select
        {{kbTab, kbUp, kbUp}, 1, 0},
        {{kbTab, kbDown, kbTab}, 4, 0},
        {{kbTab, kbTab, kbTab}, 5, 2}, // the button row
        {{kbTab, kbTab, kbTab, kbRight}, 6, 2},
        {{kbTab, kbTab, kbTab, kbRight, kbTab}, 0, 2}, // wraps to the field
        {{kbShiftTab}, 5, 2},                          // backwards: the row's current member
        {{kbShiftTab, kbShiftTab}, 4, 2},
        {{kbShiftTab, kbShiftTab, kbShiftTab}, 3, 2},
        {{kbAlt('f')}, 4, 2}, // hot key of the check box
        {{kbAlt('n')}, 2, 1}, // hot key of a radio button selects it
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        // The dialog binds to these fixture members, so each case resets them first.
        choice = 2;
        flag = 0;
        Dialog d(kLeft, kTop, 39, 10, 0x70);
        build(d, 2);
        for (uint32_t key : c.keys)
            pushKey(key);
        pushKey(kbF10);
        EXPECT_EQ(d.run(), static_cast<int>(kbF10));
        EXPECT_EQ(d.focus(), c.focus);
        EXPECT_EQ(choice, c.choice);
    }
}

TEST_F(FocusTest, EnterAtFirstGroupIsEnteredAtItsFirstElement) {
    Dialog d(kLeft, kTop, 39, 10, 0x70);
    build(d, 1);
    pushKeys({kbTab, kbF10});
    d.run();
    // Group flag 1 enters at the first radio button and selects it, giving choice 0.
    EXPECT_EQ(d.focus(), 1);
    EXPECT_EQ(choice, 0);
}

TEST_F(FocusTest, ClickOnRadioButtonMovesTheDotWithinItsGroup) {
    Dialog d(kLeft, kTop, 39, 10, 0x70);
    build(d, 2);
    EXPECT_EQ(screenText(2, 2, 4, 4), picture(R"(
( )
( )
(•))"));
    // Screen cell (3, 2) is the dot position of the first radio button, at inside (1, 1).
    screen().pushClick(3, 2);
    pushKey(kbF10);
    d.run();
    EXPECT_EQ(choice, 0);
    EXPECT_EQ(screenText(2, 2, 4, 4), picture(R"(
(•)
( )
( ))"));
}

// A dialog that refuses to give the focus to element 1 and redirects 2 to 3.
class PickyDialog : public Dialog {
public:
    using Dialog::Dialog;
    // The target is passed by reference so the hook can redirect it; returning false refuses the
    // change and keeps the current focus.
    bool canChangeFocus(int, int& to) override {
        if (to == 2) to = 3;
        return to != 1;
    }
    void focusChanged() override { ++changes; }
    int changes = 0;
};

TEST_F(DialogTest, CanChangeFocusMayRefuseOrRedirect) {
    PickyDialog d(kLeft, kTop, 39, 6, 0x70);
    for (int i = 0; i < 4; ++i)
        d.addPushButton(1 + 8 * i, 1, 1, 'a' + i, "Btn");
    d.setFocus(1);
    // The refused change leaves the focus on 0.
    EXPECT_EQ(d.focus(), 0);
    d.setFocus(2);
    EXPECT_EQ(d.focus(), 3);
    // Only the redirected change to 3 happened, so focusChanged ran once.
    EXPECT_EQ(d.changes, 1);
}

TEST_F(DialogTest, HotKeysComeFromLabelsAndSetHotKeysReplacesThem) {
    Dialog d(kLeft, kTop, 39, 6, 0x70);
    d.addPushButton(1, 1, 1, 'a', "_Apply");
    d.addPushButton(12, 1, 0, 'b', "N_ever");
    // The character after the underscore is the hot key, and "_Apply" gives lower case 'a'.
    EXPECT_EQ(d.hotKey(0), 'a');
    EXPECT_EQ(d.hotKey(1), 'e');
    EXPECT_EQ(screenText(13, 2, 21, 2), "[ Never ]");
    const char keys[2] = {0, 'n'};
    // One entry per element; 0 removes element 0's hot key, and 'n' replaces element 1's 'e'.
    d.setHotKeys(keys, 2);
    EXPECT_EQ(d.hotKey(0), 0u);
    pushKey(kbAlt('n'));
    EXPECT_EQ(d.run(), 'b');
}

TEST(AltKeys, MapsAltCodesBackToTheirCharacters) {
    // Covers letters, digits and punctuation, and raw codes that map to shifted symbols; codes
    // that are not Alt codes, such as F1 and 'q', come back unchanged.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {kbAlt('a'), 'a'},
        {kbAlt('x'), 'x'},
        {kbAlt('z'), 'z'},
        {kbAltDigit(1), '1'},
        {kbAltDigit(9), '9'},
        {kbAltDigit(0), '0'},
        {kbAltComma, ','},
        {kbAltPeriod, '.'},
        {kbAltSemicolon, ';'},
        {kbAltQuote, '\''},
        {kbAltLeftBracket, '['},
        {kbAltRightBracket, ']'},
        {kbAltMinus, '-'},
        {kbAltEquals, '='},
        {kbAltBackslash, '\\'},
        {0x30082, '_'},
        {0x30083, '+'},
        {0x30078, '!'},
        {0x3007A, '#'},
        {0x3007E, '&'},
        {0x30080, '('},
        {0x30081, ')'},
        {0x3001A, '{'},
        {0x3001B, '}'},
        {0x30028, '"'},
        {kbF1, kbF1},
        {'q', 'q'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(altKeyChar(c.first), c.second) << std::hex << c.first;
}

TEST_F(DialogTest, SendEventFromAnotherThreadWhileRunning) {
    // The list keeps pointers to the item strings, which static storage keeps alive for the whole
    // test.
    static const char* const items[] = {"one", "two", "three", "four", "five"};
    Dialog d(kLeft, kTop, 19, 7, 0x70);
    int selected = 0;
    // The list starts with a count of 2, so its third row, screen row 3, is blank.
    const int list = d.addListBoxString(0, 0, 1, 10, 5, items, 2, &selected, 0);
    d.addExitKey(kbF10);
    EXPECT_EQ(screenText(1, 3, 10, 3), "          ");
    // The worker raises the count to 5 and posts F10 while the main thread is blocked in run().
    std::thread worker([&] {
        DialogEvent grow;
        grow.kind = DialogEvent::kSetCount;
        grow.code = 5;
        EXPECT_TRUE(d.sendEvent(list, grow));
        console().postKey(kbF10, 0, 0);
    });
    EXPECT_EQ(d.run(), static_cast<int>(kbF10));
    worker.join();
    // After the count grows, the list's rows 3 to 5 show items 2 to 4.
    EXPECT_EQ(screenText(1, 3, 10, 5), picture(R"(
three     
four      
five      )"));
}

} // namespace
