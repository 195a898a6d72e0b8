/*
 * Tests KeyTranslator's fixed table, which maps a keysym and modifier state to a code, with 0
 * meaning no code. Each test lists (keysym, state, expected) triples and checks them through
 * lookup. Later tests cover modifier keys, which keep the state in step through stateAfter. The
 * last test covers the two-step path for Ctrl on the main digit row: translate gives the value to
 * queue, and finishCtrlDigit turns that value into the final code.
 */
#include "console/KeyTranslator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// One-letter aliases for the modifier bits, so the cases below stay one line each; states are
// built by OR-ing them, as in C | S.
constexpr uint32_t S = KeyTranslator::kShift;
constexpr uint32_t L = KeyTranslator::kLock;
constexpr uint32_t C = KeyTranslator::kCtrl;
constexpr uint32_t A = KeyTranslator::kAlt;

// X keysyms used below.
constexpr uint32_t F1 = 0xFFBE, F5 = 0xFFC2, F10 = 0xFFC7, F11 = 0xFFC8, F12 = 0xFFC9;
// Returns and tabs: LeftTab is the keysym a shifted Tab produces, which is why only {LeftTab, S}
// has a code below.
constexpr uint32_t Return = 0xFF0D, BackSpace = 0xFF08, Tab = 0xFF09, LeftTab = 0xFE20;
constexpr uint32_t Escape = 0xFF1B, Insert = 0xFF63, Delete = 0xFFFF, Home = 0xFF50;
constexpr uint32_t End = 0xFF57, PgUp = 0xFF55, PgDn = 0xFF56;
constexpr uint32_t Left = 0xFF51, Up = 0xFF52, Right = 0xFF53, Down = 0xFF54;
// The keypad keys have their own keysyms, distinct from the main-block keys, so each table can
// give them different codes.
constexpr uint32_t KP_Add = 0xFFAB, KP_Sub = 0xFFAD, KP_Mul = 0xFFAA, KP_Enter = 0xFF8D;
constexpr uint32_t KP_Home = 0xFF95, KP_Left = 0xFF96, KP_Up = 0xFF97, KP_Right = 0xFF98;
constexpr uint32_t KP_Down = 0xFF99, KP_PgUp = 0xFF9A, KP_PgDn = 0xFF9B, KP_End = 0xFF9C;
constexpr uint32_t KP_Begin = 0xFF9D, KP_Insert = 0xFF9E, KP_Delete = 0xFF9F;
constexpr uint32_t KP_Decimal = 0xFFAE, KP_0 = 0xFFB0, KP_1 = 0xFFB1, KP_9 = 0xFFB9;
constexpr uint32_t Shift_L = 0xFFE1, Shift_R = 0xFFE2, Control_L = 0xFFE3;
constexpr uint32_t Control_R = 0xFFE4, Alt_L = 0xFFE9, Alt_R = 0xFFEA;
// A dead key, used below to check that a key missing from the table yields 0.
constexpr uint32_t DeadAcute = 0xFE51;

// One expectation: a keysym, a modifier mask, and the value lookup must return, where 0 means no
// code.
struct Case {
    uint32_t key;
    uint32_t state;
    uint32_t expected;
};

// 64 bytes is enough: at most 8 hex digits for the key and 10 decimal digits for the state, plus
// the fixed words.
std::string describe(const Case& c) {
    char text[64];
    std::snprintf(text, sizeof text, "key 0x%X state %u", c.key, c.state);
    return text;
}

void expectLookups(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // Many cases share one test, so the trace names the failing key and state.
        SCOPED_TRACE(describe(c));
        EXPECT_EQ(KeyTranslator::lookup(c.key, c.state), c.expected);
    }
}

TEST(KeyTranslator, FunctionKeysInEveryColumn) {
    // F1 to F10 run on consecutive codes. With no modifier they go from 0x1003B to 0x10044, that
    // is 0x3B + 9, and F5 is 0x3B + 4 = 0x3F. F11 and F12 sit apart at 0x85 and 0x86. Under Shift
    // the low part moves to another range, and the high part becomes 0x30000.
    expectLookups({
        {F1, 0, 0x1003B},      {F10, 0, 0x10044},     {F1, S, 0x30054},      {F10, S, 0x3005D},
        {F5, C, 0x10062},      {F10, C, 0x10067},     {F1, A, 0x10068},      {F10, A, 0x10071},
        {F5, C | S, 0x30062},  {F10, C | S, 0x30067}, {F5, A | S, 0x3006C},  {F10, A | S, 0x30071},
        {F11, 0, 0x10085},     {F11, S, 0x30087},     {F11, C, 0x10089},     {F11, A, 0x1008B},
        {F11, C | S, 0x30089}, {F11, A | S, 0x3008B}, {F12, 0, 0x10086},     {F12, S, 0x30088},
        {F12, C, 0x1008A},     {F12, A, 0x1008C},     {F12, C | S, 0x3008A}, {F12, A | S, 0x3008C},
        {F5, 0, 0x1003F},
    });
}

TEST(KeyTranslator, EditingAndCursorKeys) {
    // Return and Shift+Return both give the plain 0x0D, and Ctrl+Return gives 0x0A. Combinations
    // not in the table, such as Alt+Shift+Return and Ctrl+Shift+Delete, must give 0, not a
    // fallback.
    expectLookups({
        {Return, 0, 0x0D},
        {Return, S, 0x0D},
        {Return, C, 0x0A},
        {Return, A, 0x1001C},
        {Return, C | S, 0x3001C},
        {Return, A | S, 0},
        {BackSpace, 0, 0x10101},
        {BackSpace, S, 0},
        {BackSpace, C, 0x7F},
        {BackSpace, A, 0x1000E},
        {BackSpace, A | S, 0x3000E},
        {Tab, 0, 0x09},
        {Tab, C, 0},
        {LeftTab, S, 0x3000F},
        {LeftTab, 0, 0},
        {Escape, 0, 0x1B},
        {Escape, S, 0},
        {Insert, 0, 0x10052},
        {Insert, S, 0x30052},
        {Insert, C, 0x10092},
        {Insert, A, 0},
        {Insert, C | S, 0x30092},
        {Delete, 0, 0x10053},
        {Delete, S, 0x30053},
        {Delete, C, 0x10093},
        {Delete, C | S, 0},
        {Home, 0, 0x10047},
        {Home, S, 0x30047},
        {Home, C, 0x10077},
        {Home, A, 0x10097},
        {Home, C | S, 0x30077},
        {End, 0, 0x1004F},
        {End, S, 0x3004F},
        {End, C, 0x10075},
        {End, A, 0},
        {End, C | S, 0x30075},
        {PgUp, 0, 0x10049},
        {PgUp, S, 0x30049},
        {PgUp, C, 0x10084},
        {PgUp, C | S, 0x30084},
        {PgDn, 0, 0x10051},
        {PgDn, S, 0x30051},
        {PgDn, C, 0x10076},
        {PgDn, C | S, 0x30076},
        {Left, 0, 0x1004B},
        {Left, S, 0x3004B},
        {Left, C, 0x10073},
        {Left, A, 0x1009B},
        {Left, C | S, 0x30073},
        {Right, 0, 0x1004D},
        {Right, S, 0x3004D},
        {Right, C, 0x10074},
        {Right, A, 0x1009D},
        {Right, C | S, 0x30074},
        {Up, 0, 0x10048},
        {Up, S, 0x30048},
        {Up, C, 0x1008D},
        {Up, A, 0x10098},
        {Up, C | S, 0},
        {Down, 0, 0x10050},
        {Down, S, 0x30050},
        {Down, C, 0x10091},
        {Down, A, 0x100A0},
        {Down, C | S, 0},
    });
}

TEST(KeyTranslator, LettersAreTextExceptWithCtrlOrAlt) {
    // Plain and shifted letters give 0 and are left as text. Ctrl gives the letter's position: 'a'
    // is 0x01 and 'z' is 0x1A, and 'Q' with Ctrl gives 0x11 like 'q'. Ctrl+i and Ctrl+m give
    // 0x10102 and 0x10103, so they differ from Tab (0x09) and Return (0x0D). Ctrl+Shift adds
    // 0x20000 to the position, whichever case the keysym has.
    expectLookups({
        {'a', 0, 0},
        {'A', S, 0},
        {'a', C, 0x01},
        {'z', C, 0x1A},
        {'h', C, 0x08},
        {'i', C, 0x10102},
        {'m', C, 0x10103},
        {'j', C, 0x0A},
        {'f', C | S, 0x20006},
        {'F', C | S, 0x20006},
        {'j', C | S, 0x2000A},
        {'M', C | S, 0x30103},
        {'a', C | S, 0},
        {'a', A | S, 0},
        {'Q', C, 0x11},
    });
}

TEST(KeyTranslator, AltLetterGivesPcScanCode) {
    // Expected codes in alphabetical order, indexed by the letter's offset from 'a'.
    const uint8_t scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    for (uint32_t n = 0; n < 26; ++n) {
        SCOPED_TRACE(std::string(1, char('a' + n)));
        EXPECT_EQ(KeyTranslator::lookup('a' + n, A), 0x10000u + scan[n]);
        // The upper-case keysym must give the same code as the lower-case one.
        EXPECT_EQ(KeyTranslator::lookup('A' + n, A), 0x10000u + scan[n]);
    }
    // One entry written out in full, so that a wrong table above and a wrong table in lookup
    // cannot agree: 'x' is index 23, so 0x10000 + 0x2D.
    EXPECT_EQ(KeyTranslator::lookup('x', A), 0x1002Du);
}

TEST(KeyTranslator, DigitsAndPunctuation) {
    // With Alt, the digits 1 to 9 run from 0x10078 to 0x10080, and '0' follows 9 at 0x10081. The
    // shifted symbols on the same keys take the digit's low part with 0x30000: '!' is 0x30078 and
    // '@' is 0x30079. '#' gives 0x3007A with Alt alone, so it counts as shifted. With Ctrl it
    // matches '\\' at 0x1C.
    expectLookups({
        {'1', 0, 0},
        {'1', A, 0x10078},
        {'9', A, 0x10080},
        {'0', A, 0x10081},
        {'5', S, 0},
        {'-', C, 0x1F},
        {'-', A, 0x10082},
        {'=', A, 0x10083},
        {'=', C, 0},
        {'[', C, 0x1B},
        {']', C, 0x1D},
        {'[', A, 0x1001A},
        {']', A, 0x1001B},
        {'\\', C, 0x1C},
        {'\\', A, 0x1002B},
        {';', A, 0x10027},
        {'\'', A, 0x10028},
        {'\'', C | S, 0x2001C},
        {'\'', A | S, 0x10028},
        {',', A, 0x10033},
        {'.', A, 0x10034},
        {'#', C, 0x1C},
        {'#', A, 0x3007A},
        {'#', A | S, 0x3007A},
        {' ', 0, 0},
        {' ', C, 0x20},
        {' ', A, 0},
        {'|', C | S, 0x2001C},
        {'!', A | S, 0x30078},
        {'@', A | S, 0x30079},
        {'$', A | S, 0x3007B},
        {'%', A | S, 0x3007C},
        {'^', A | S, 0x3007D},
        {'&', A | S, 0x3007E},
        {'(', A | S, 0x30080},
        {')', A | S, 0x30081},
        {'_', A | S, 0x30082},
        {'+', A | S, 0x30083},
        {'{', A | S, 0x3001A},
        {'}', A | S, 0x3001B},
        {':', A | S, 0x30027},
        {'"', A | S, 0x30028},
        {'~', A | S, 0x10029},
        {'!', S, 0},
        {'~', S, 0},
    });
}

TEST(KeyTranslator, KeypadKeys) {
    // Grey keys give 0x40000 plus their ASCII character: '+' is 0x2B, so 0x4002B. Ctrl on a
    // navigation key gives the same code as Ctrl on the digit it shares: KP_End and KP_1 both give
    // 0x40031. Plain navigation keys match the main-block codes, as KP_Home matches Home at
    // 0x10047. Plain KP_0 is text (0), but with Shift it gives Insert's 0x30052.
    expectLookups({
        {KP_Add, 0, 0x40002B},
        {KP_Add, C, 0x10090},
        {KP_Add, A, 0x1004E},
        {KP_Add, C | S, 0x30090},
        {KP_Add, S, 0},
        {KP_Sub, 0, 0x40002D},
        {KP_Sub, C, 0x1008E},
        {KP_Sub, A, 0x1004A},
        {KP_Sub, C | S, 0x3008E},
        {KP_Mul, 0, 0x40002A},
        {KP_Mul, C, 0},
        {KP_Enter, 0, 0x0D},
        {KP_Home, 0, 0x10047},
        {KP_Up, 0, 0x10048},
        {KP_PgUp, 0, 0x10049},
        {KP_Home, C, 0x40037},
        {KP_Up, C, 0x40038},
        {KP_PgUp, C, 0x40039},
        {KP_Home, C | S, 0x60037},
        {KP_PgUp, C | S, 0x60039},
        {KP_Left, 0, 0x1004B},
        {KP_Begin, 0, 0},
        {KP_Right, 0, 0x1004D},
        {KP_Left, C, 0x40034},
        {KP_Begin, C, 0x40035},
        {KP_Right, C, 0x40036},
        {KP_Begin, C | S, 0x60035},
        {KP_End, 0, 0x1004F},
        {KP_Down, 0, 0x10050},
        {KP_PgDn, 0, 0x10051},
        {KP_End, C, 0x40031},
        {KP_Down, C, 0x40032},
        {KP_PgDn, C, 0x40033},
        {KP_End, C | S, 0x60031},
        {KP_PgDn, C | S, 0x60033},
        {KP_Insert, 0, 0x10052},
        {KP_Insert, C, 0x40030},
        {KP_Insert, C | S, 0x60030},
        {KP_Delete, 0, 0x10053},
        {KP_Delete, C, 0x10093},
        {KP_Delete, S, 0},
        {KP_0, 0, 0},
        {KP_0, S, 0x30052},
        {KP_0, C, 0x40030},
        {KP_0, C | S, 0x60030},
        {KP_1, 0, 0},
        {KP_1, C, 0x40031},
        {KP_9, C, 0x40039},
        {KP_1, C | S, 0x60031},
        {KP_9, C | S, 0x60039},
        {KP_Decimal, S, 0x30053},
        {KP_Decimal, 0, 0},
    });
}

TEST(KeyTranslator, LockIsIgnoredAndUnlistedCombinationsHaveNoCode) {
    // Caps Lock must not change any result. Ctrl+Alt has no entries at all. Non-ASCII keysyms such
    // as 0xE9 give 0 even with Ctrl.
    expectLookups({
        {F1, L, 0x1003B},
        {'a', C | L, 0x01},
        {F1, C | A, 0},
        {'x', C | A, 0},
        {F1, C | A | S, 0},
        {DeadAcute, 0, 0},
        {0x00E9, 0, 0},
        {0x00C9, C, 0},
    });
}

TEST(KeyTranslator, ModifierKeysReportChangeInEveryState) {
    for (uint32_t key : {Shift_L, Shift_R, Control_L, Control_R, Alt_L, Alt_R}) {
        // Every value of the state from 0 to 15 is tried, so no combination of the low state bits
        // changes the answer for a modifier key.
        for (uint32_t state = 0; state < 16; ++state) {
            SCOPED_TRACE(describe({key, state, 0}));
            EXPECT_TRUE(KeyTranslator::isModifierKey(key));
            // A modifier press always reports the same single code, whatever the state.
            EXPECT_EQ(KeyTranslator::lookup(key, state), 0x10100u);
        }
    }
    EXPECT_FALSE(KeyTranslator::isModifierKey(F1));
    EXPECT_FALSE(KeyTranslator::isModifierKey('a'));
}

// The window system reports the state from before the event, so the modifier
// key's own bit is toggled: a press sets it and the release clears it.
TEST(KeyTranslator, StateAfterTogglesTheModifierOwnBit) {
    EXPECT_EQ(KeyTranslator::stateAfter(Shift_L, 0), S);
    EXPECT_EQ(KeyTranslator::stateAfter(Shift_R, S), 0u);
    EXPECT_EQ(KeyTranslator::stateAfter(Control_L, S), S | C);
    EXPECT_EQ(KeyTranslator::stateAfter(Control_R, C | A), A);
    EXPECT_EQ(KeyTranslator::stateAfter(Alt_L, L), L | A);
    EXPECT_EQ(KeyTranslator::stateAfter(Alt_R, A), 0u);
    // A key that is not a modifier leaves the state unchanged.
    EXPECT_EQ(KeyTranslator::stateAfter('a', C | S), C | S);
    // Num Lock (Mod2) and pointer-button bits never reach an event.
    EXPECT_EQ(KeyTranslator::stateAfter(F1, 0x10 | 0x100 | S), S);
}

// Ctrl on the main digit row (hardware keys 10-19) bypasses the table: the
// window queues the key value and the key reader turns it into 0x40000+digit.
TEST(KeyTranslator, CtrlDigitRowGoesThroughTheDigitRule) {
    // Each case gives the keysym, state and hardware key, then the value translate must queue and
    // the code finishCtrlDigit must give for that value.
    struct DigitCase {
        uint32_t key, state, hardwareKey, queued, final;
    };
    // The digit comes from the hardware key, not the keysym. Keys 10 to 18 give digits 1 to 9, and
    // 19 gives 0: '#' on key 12 gives 3, so 0x60003 with Shift. Ctrl+Alt on '9' still gives
    // 0x40009, although lookup has no Ctrl+Alt entries. Table results such as Alt+'1' and the
    // keypad pass through unchanged. '1' with Ctrl on key 87 is off the digit row and so gives 0.
    const DigitCase cases[] = {
        {'1', C, 10, '1', 0x40001},
        {'0', C, 19, '0', 0x40000},
        {'3', C, 12, '3', 0x40003},
        {'@', C | S, 11, '@', 0x60002},
        {'#', C | S, 12, '#', 0x60003},
        {'9', C | A, 18, '9', 0x40009},
        {'1', A, 10, 0x10078, 0x10078},
        {'1', 0, 10, 0, 0},
        {KP_1, C, 87, 0x40031, 0x40031},
        {KP_End, C | S, 87, 0x60031, 0x60031},
        {'1', C, 87, 0, 0},
    };
    for (const DigitCase& c : cases) {
        SCOPED_TRACE(describe({c.key, c.state, c.hardwareKey}));
        const uint32_t queued = KeyTranslator::translate(c.key, c.state, c.hardwareKey);
        EXPECT_EQ(queued, c.queued);
        // finishCtrlDigit takes the queued value with the same state and hardware key, so the two
        // calls must agree on them.
        EXPECT_EQ(KeyTranslator::finishCtrlDigit(queued, c.state, c.hardwareKey), c.final);
    }
}

} // namespace
