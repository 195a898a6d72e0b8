/*
 * Tests the colour setup dialog on the headless screen. Keys are queued before the dialog runs,
 * and the dialog's drawing is captured from inside the clock refresh callback while it is still on
 * screen. The tests cover the layout and its attributes, stepping each colour nibble with
 * wraparound, Esc restoring every class, and accepting clearing the quick-key background.
 */
#include <cstring>
#include <string>

#include "console/CConsole.h"
#include "dialogs/ColourSetupDialog.h"
#include "tests/support/screen/ScreenTest.h"

namespace {

class ColourSetupTest : public test::ScreenTest {};

TEST_F(ColourSetupTest, LayoutShowsEachClassInItsOwnColour) {
    std::string shown, attrs;
    console().setClockRefresh([&] {
        // The callback can fire more than once while the dialog is up; this guard keeps the first
        // snapshot.
        if (!shown.empty()) return;
        shown = screenText(24, 1, 55, 21);
        attrs = screenAttrs(24, 3, 55, 3);
    });
    pushKey(kbEsc);
    EXPECT_EQ(colourSetupDialog(), -1);
    EXPECT_EQ(shown.substr(0, shown.find('\n')), "╔═══════ Varnel Colours ═══════╗");
    EXPECT_NE(shown.find("║>Panel" + std::string(23, ' ') + "<║"), std::string::npos);
    EXPECT_NE(shown.find("║ Highlight" + std::string(19, ' ') + " ║"), std::string::npos);
    EXPECT_NE(shown.find("F=Foreground B=Background"), std::string::npos);
    EXPECT_NE(shown.find("Shift-F/B=Change Backwards"), std::string::npos);
    EXPECT_NE(shown.find("[ OK ]  [ Cancel ]"), std::string::npos);
    // Row of "Panel": the markers in the dialog colour, the name in its own.
    EXPECT_EQ(attrs.substr(3 * 1, 3 * 3 - 1), "70 1B 1B");
}

TEST_F(ColourSetupTest, KeysStepTheNibblesAndWrap) {
    colours[ccPanel] = 0xF1;
    colours[ccHighlight] = 0x30;
    pushKeys({'b', 'f', kbDown, 'F', 'B', kbEnter});
    EXPECT_EQ(colourSetupDialog(), 0);
    // 0xF1: 'b' steps background 15 to 0, giving 0x01; 'f' steps foreground 1 to 2, giving 0x02.
    EXPECT_EQ(colours[ccPanel], 0x02);     // background 15 wraps to 0
    // After Down, 0x30: 'F' steps foreground 0 back to 15, giving 0x3F; 'B' steps background 3
    // back to 2, giving 0x2F.
    EXPECT_EQ(colours[ccHighlight], 0x2F); // foreground 0 wraps back to 15
}

TEST_F(ColourSetupTest, EscRestoresAllEighteenClasses) {
    uint8_t before[ColourClassCount];
    std::memcpy(before, colours, sizeof before);
    // Every class gets one foreground and one background step before Down moves to the next class.
    for (int i = 0; i < ColourClassCount; ++i)
        pushKeys({'f', 'b', kbDown});
    pushKey(kbEsc);
    EXPECT_EQ(colourSetupDialog(), -1);
    EXPECT_EQ(std::memcmp(before, colours, sizeof before), 0);
}

TEST_F(ColourSetupTest, AcceptingDropsTheQuickKeyBackground) {
    colours[ccMenuQuickKey] = 0x3E;
    pushKey(kbAlt('o'));
    EXPECT_EQ(colourSetupDialog(), 0);
    // 0x3E becomes 0x0E: the background nibble is cleared and the foreground is kept.
    EXPECT_EQ(colours[ccMenuQuickKey], 0x0E);
}

} // namespace
