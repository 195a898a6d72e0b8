/*
 * Checks that TerminalKeys turns key presses into the bytes an xterm sends, and that
 * CConsole::postTerminalKey hands such keys to an attached terminal's descriptor. forKey takes a
 * keysym, the modifier bits, the character the key produced and the current Modes. forCode does
 * the same for a code from the console's key table. An empty result means the key is not sent as a
 * sequence. The last test chains them: output sets modes on the terminal, and those modes shape
 * the bytes later keys write to the pipe.
 */
#include "console/TerminalKeys.h"
#include "console/CTerminal.h"
#include "console/CUserScreen.h"
#include "console/KeyCodes.h"
#include "console/KeyTranslator.h"
#include "console/Keysyms.h"
#include "tests/support/screen/HeadlessScreen.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using namespace Keysyms;

// The modifier masks come from KeyTranslator, so these states match what the window side passes;
// the xterm parameter is 1 plus Shift 1, Alt 2 and Ctrl 4, so Ctrl+Shift gives 6.
constexpr uint32_t kShift = KeyTranslator::kShift;
constexpr uint32_t kCtrl = KeyTranslator::kCtrl;
constexpr uint32_t kAlt = KeyTranslator::kAlt;

TEST(TerminalKeysTest, KeysWithModifiersSendXtermSequences) {
    // One row per key: the keysym, the modifiers held, the produced character (0 for keys without
    // one) and the exact bytes expected.
    struct Case {
        const char* name;
        uint32_t key;
        uint32_t state;
        uint32_t character;
        std::string sent;
    } cases[] = {
        {"Ctrl+Left", XK_Left, kCtrl, 0, "\033[1;5D"},
        {"Shift+Up", XK_Up, kShift, 0, "\033[1;2A"},
        {"Alt+Right", XK_Right, kAlt, 0, "\033[1;3C"},
        {"Ctrl+Shift+Down", XK_Down, kCtrl | kShift, 0, "\033[1;6B"},
        {"Ctrl+Alt+Shift+Up", XK_Up, kCtrl | kAlt | kShift, 0, "\033[1;8A"},
        {"Ctrl+Home", XK_Home, kCtrl, 0, "\033[1;5H"},
        {"Shift+End", XK_End, kShift, 0, "\033[1;2F"},
        {"Ctrl+Page_Up", XK_Page_Up, kCtrl, 0, "\033[5;5~"},
        {"Shift+Page_Down", XK_Page_Down, kShift, 0, "\033[6;2~"},
        {"Ctrl+Delete", XK_Delete, kCtrl, 0, "\033[3;5~"},
        {"Shift+Insert", XK_Insert, kShift, 0, "\033[2;2~"},
        {"Shift+F1", XK_F1, kShift, 0, "\033[1;2P"},
        {"Ctrl+F4", XK_F4, kCtrl, 0, "\033[1;5S"},
        {"Alt+F5", XK_F1 + 4, kAlt, 0, "\033[15;3~"},
        {"Ctrl+Shift+F12", XK_F12, kCtrl | kShift, 0, "\033[24;6~"},
        {"Shift+Tab", XK_ISO_Left_Tab, kShift, 0, "\033[Z"},
        {"Alt+a", 'a', kAlt, 'a', "\033a"},
        {"Alt+Shift+A", 'A', kAlt | kShift, 'A', "\033A"},
        {"Alt+dot", '.', kAlt, '.', "\033."},
        {"Alt+e acute", 0xE9, kAlt, 0xE9, "\033\xc3\xa9"},
        {"Ctrl+a", 'a', kCtrl, 'a', "\001"},
        {"Ctrl+Alt+x", 'x', kCtrl | kAlt, 'x', "\033\030"},
        {"Ctrl+Space", ' ', kCtrl, ' ', std::string(1, '\0')},
        {"Ctrl+[", '[', kCtrl, '[', "\033"},
        {"Ctrl+/", '/', kCtrl, '/', "\037"},
        {"Alt+Backspace", XK_BackSpace, kAlt, 0, "\033\b"},
        {"Ctrl+Backspace", XK_BackSpace, kCtrl, 0, "\177"},
        {"Alt+Enter", XK_Return, kAlt, 0, "\033\r"},
        {"keypad Up without Num Lock", XK_KP_Up, kCtrl, 0, "\033[1;5A"},
        {"keypad plus", XK_KP_Add, 0, '+', "+"},
    };
    // Default Modes, with none of the flags that ModesChangeWhatKeysSend switches on.
    const TerminalKeys::Modes modes;
    for (const Case& c : cases) {
        // All cases share one EXPECT, so the trace names the failing key.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TerminalKeys::forKey(c.key, c.state, c.character, modes), c.sent);
    }
}

// Unmodified or Shift-only printable keys and lone modifier keys give an empty string, so their
// text arrives through the input method instead.
TEST(TerminalKeysTest, PlainTextIsLeftToTheInputMethod) {
    const TerminalKeys::Modes modes;
    EXPECT_EQ(TerminalKeys::forKey('a', 0, 'a', modes), "");
    EXPECT_EQ(TerminalKeys::forKey('A', kShift, 'A', modes), "");
    EXPECT_EQ(TerminalKeys::forKey(XK_Shift_L, kShift, 0, modes), "");
}

// Application cursor keys turn an unmodified arrow into ESC O A, but a modified arrow keeps its
// CSI 1;5A form; the application keypad changes Enter and operators but not digits or the decimal
// point; newline mode makes Return send CR LF.
TEST(TerminalKeysTest, ModesChangeWhatKeysSend) {
    TerminalKeys::Modes application;
    application.applicationCursorKeys = true;
    application.applicationKeypad = true;
    TerminalKeys::Modes newLine;
    newLine.newLineMode = true;
    EXPECT_EQ(TerminalKeys::forKey(XK_Up, 0, 0, application), "\033OA");
    EXPECT_EQ(TerminalKeys::forKey(XK_Up, kCtrl, 0, application), "\033[1;5A");
    EXPECT_EQ(TerminalKeys::forKey(XK_KP_Enter, 0, 0, application), "\033OM");
    EXPECT_EQ(TerminalKeys::forKey(XK_KP_Add, 0, '+', application), "\033Ok");
    EXPECT_EQ(TerminalKeys::forKey(XK_KP_0 + 5, 0, '5', application), "5");
    EXPECT_EQ(TerminalKeys::forKey(XK_KP_Decimal, 0, '.', application), ".");
    EXPECT_EQ(TerminalKeys::forKey(XK_KP_Enter, 0, 0, TerminalKeys::Modes()), "\r");
    EXPECT_EQ(TerminalKeys::forKey(XK_Return, 0, 0, newLine), "\r\n");
    EXPECT_EQ(TerminalKeys::forCode(kbEnter, newLine), "\r\n");
}

// kbCtrlShiftFn(3) is F3 with parameter 6, giving ESC[1;6R; kbCtrlI is the tab byte 0x09; a bare
// modifier change sends nothing.
TEST(TerminalKeysTest, KeyCodesOfTheKeyTableSendTheirKeys) {
    const TerminalKeys::Modes modes;
    EXPECT_EQ(TerminalKeys::forCode(kbCtrlLeft, modes), "\033[1;5D");
    EXPECT_EQ(TerminalKeys::forCode(kbShiftTab, modes), "\033[Z");
    EXPECT_EQ(TerminalKeys::forCode(kbAlt('x'), modes), "\033x");
    EXPECT_EQ(TerminalKeys::forCode(kbCtrlShiftFn(3), modes), "\033[1;6R");
    EXPECT_EQ(TerminalKeys::forCode(kbGreyPlus, modes), "+");
    EXPECT_EQ(TerminalKeys::forCode(kbCtrlI, modes), "\t");
    EXPECT_EQ(TerminalKeys::forCode(kbModifierChange, modes), "");
}

// The window side hands key presses to the console; with a terminal
// attached they reach the descriptor, and application modes set by the
// program's output apply.
TEST(TerminalKeysTest, KeyPressesReachTheDescriptor) {
    // Non-blocking, so the read below returns at once with whatever was written instead of
    // waiting.
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    {
        test::HeadlessScreen screen(20, 5);
        CConsole& console = screen.console();
        EXPECT_FALSE(console.postTerminalKey(XK_Left, kCtrl, 0)); // no terminal: the usual way
        CTerminal& terminal = CUserScreen::attachTerminal(console, fds[1], true);
        // ESC[?1h sets application cursor keys and ESC= the application keypad, so plain Left
        // below sends ESC O D and keypad Enter sends ESC O M.
        terminal.processOutput("\033[?1h\033=");
        EXPECT_TRUE(console.postTerminalKey(XK_Left, kCtrl, 0));
        EXPECT_TRUE(console.postTerminalKey(XK_Left, 0, 0));
        EXPECT_TRUE(console.postTerminalKey(XK_KP_Enter, 0, 0));
        // Plain text is declined, just as forKey returns an empty string for it.
        EXPECT_FALSE(console.postTerminalKey('q', 0, 'q'));
        CUserScreen::detachTerminal(console);
    }
    char buffer[64] = {};
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    // All three accepted keys arrive in order as one stream; a failed read counts as zero bytes,
    // so the comparison reports an empty string.
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0), "\033[1;5D\033OD\033OM");
    close(fds[0]);
    close(fds[1]);
}

} // namespace
