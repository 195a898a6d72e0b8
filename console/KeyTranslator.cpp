/*
 * Maps X keysyms and modifier states to the program's key codes through one table built on first
 * use. Each Row gives a keysym's code in six modifier columns; lookup scans for the key and picks
 * the column, and keyOf scans the other way. Keys without an entry give 0 and are left to the
 * input method. Ctrl on the main digit row bypasses the table: translate queues the keysym and
 * finishCtrlDigit, called by the key reader, makes it a Ctrl-digit code.
 */
#include "console/KeyTranslator.h"

#include "console/Keysyms.h"

#include <vector>

namespace {

using namespace Keysyms;

// Same value as kbModifierChange.
constexpr uint32_t kModifierChanged = 0x10100;

// One row of the table: a key and its code in each modifier column, 0 where
// the column is empty.
struct Row {
    uint32_t key;
    // 0 marks an empty column; keyOf never looks for 0, so empty columns are never reversed.
    uint32_t none, shift, ctrl, alt, ctrlShift, altShift;
};

// PC scan codes that Alt+letter reports, for a to z.
constexpr uint8_t kAltLetterScan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// F1 to F10 have consecutive keysyms from XK_F1; n = 4 is F5, giving 0x1003F plain and 0x30058
// with Shift, the values of kbF5 and kbShiftF5.
void addFunctionKeys(std::vector<Row>& t) {
    for (uint32_t n = 0; n < 10; ++n)
        t.push_back({XK_F1 + n, 0x1003B + n, 0x30054 + n, 0x1005E + n, 0x10068 + n, 0x3005E + n,
                     0x30068 + n});
    t.push_back({XK_F11, 0x10085, 0x30087, 0x10089, 0x1008B, 0x30089, 0x3008B});
    t.push_back({XK_F12, 0x10086, 0x30088, 0x1008A, 0x1008C, 0x3008A, 0x3008C});
}

void addEditingKeys(std::vector<Row>& t) {
    // Shift+Tab arrives as XK_ISO_Left_Tab, so the Tab row has no Shift code; plain Backspace gets
    // an extended code so Ctrl+Backspace (0x7F) stays distinct.
    const Row rows[] = {
        {XK_Return, 0x0D, 0x0D, 0x0A, 0x1001C, 0x3001C, 0},
        {XK_BackSpace, 0x10101, 0, 0x7F, 0x1000E, 0, 0x3000E},
        {XK_Tab, 0x09, 0, 0, 0, 0, 0},
        {XK_ISO_Left_Tab, 0, 0x3000F, 0, 0, 0, 0},
        {XK_Escape, 0x1B, 0, 0, 0, 0, 0},
        {XK_Insert, 0x10052, 0x30052, 0x10092, 0, 0x30092, 0},
        {XK_Delete, 0x10053, 0x30053, 0x10093, 0, 0, 0},
        {XK_Home, 0x10047, 0x30047, 0x10077, 0x10097, 0x30077, 0},
        {XK_End, 0x1004F, 0x3004F, 0x10075, 0, 0x30075, 0},
        {XK_Page_Up, 0x10049, 0x30049, 0x10084, 0, 0x30084, 0},
        {XK_Page_Down, 0x10051, 0x30051, 0x10076, 0, 0x30076, 0},
        {XK_Left, 0x1004B, 0x3004B, 0x10073, 0x1009B, 0x30073, 0},
        {XK_Right, 0x1004D, 0x3004D, 0x10074, 0x1009D, 0x30074, 0},
        {XK_Up, 0x10048, 0x30048, 0x1008D, 0x10098, 0, 0},
        {XK_Down, 0x10050, 0x30050, 0x10091, 0x100A0, 0, 0},
    };
    t.insert(t.end(), std::begin(rows), std::end(rows));
}

// Letters type text alone or with Shift (the input method delivers it).
void addLetters(std::vector<Row>& t) {
    // Plain and Shift columns stay 0 so the letter is typed through the input method. Ctrl gives 1
    // to 26 (Ctrl+C is 3), Alt adds the letter's scan code to 0x10000, and only f, j and m get a
    // Ctrl+Shift code.
    for (uint32_t n = 0; n < 26; ++n) {
        const uint32_t letter = 'a' + n;
        uint32_t ctrl = n + 1;
        uint32_t ctrlShift = 0;
        if (letter == 'i') ctrl = 0x10102; // distinct from Tab
        if (letter == 'm') ctrl = 0x10103; // distinct from Enter
        if (letter == 'f') ctrlShift = 0x20006;
        if (letter == 'j') ctrlShift = 0x2000A;
        if (letter == 'm') ctrlShift = 0x30103;
        t.push_back({letter, 0, 0, ctrl, 0x10000u + kAltLetterScan[n], ctrlShift, 0});
    }
}

// Ctrl with a digit-row key never reaches the table (translate handles it).
void addDigits(std::vector<Row>& t) {
    // Only the Alt column is filled: Alt+1 gives 0x10078, Alt+0 gives 0x10081.
    for (uint32_t d = 1; d <= 9; ++d)
        t.push_back({'0' + d, 0, 0, 0, 0x10077 + d, 0, 0});
    t.push_back({'0', 0, 0, 0, 0x10081, 0, 0});
}

void addPunctuation(std::vector<Row>& t) {
    // ASCII keysyms equal the character. Shifted symbols arrive as their own keysym, so
    // Alt+Shift+1 finds the '!' row and takes 0x30078 from its Alt+Shift column.
    const Row rows[] = {
        {'-', 0, 0, 0x1F, 0x10082, 0, 0},
        {'=', 0, 0, 0, 0x10083, 0, 0},
        {'[', 0, 0, 0x1B, 0x1001A, 0, 0},
        {']', 0, 0, 0x1D, 0x1001B, 0, 0},
        {'\\', 0, 0, 0x1C, 0x1002B, 0, 0},
        {';', 0, 0, 0, 0x10027, 0, 0},
        {'\'', 0, 0, 0, 0x10028, 0x2001C, 0x10028},
        {',', 0, 0, 0, 0x10033, 0, 0},
        {'.', 0, 0, 0, 0x10034, 0, 0},
        {'#', 0, 0, 0x1C, 0x3007A, 0, 0x3007A},
        {' ', 0, 0, 0x20, 0, 0, 0},
        {'|', 0, 0, 0, 0, 0x2001C, 0},
        {'!', 0, 0, 0, 0, 0, 0x30078},
        {'@', 0, 0, 0, 0, 0, 0x30079},
        {'$', 0, 0, 0, 0, 0, 0x3007B},
        {'%', 0, 0, 0, 0, 0, 0x3007C},
        {'^', 0, 0, 0, 0, 0, 0x3007D},
        {'&', 0, 0, 0, 0, 0, 0x3007E},
        {'(', 0, 0, 0, 0, 0, 0x30080},
        {')', 0, 0, 0, 0, 0, 0x30081},
        {'_', 0, 0, 0, 0, 0, 0x30082},
        {'+', 0, 0, 0, 0, 0, 0x30083},
        {'{', 0, 0, 0, 0, 0, 0x3001A},
        {'}', 0, 0, 0, 0, 0, 0x3001B},
        {':', 0, 0, 0, 0, 0, 0x30027},
        {'"', 0, 0, 0, 0, 0, 0x30028},
        {'~', 0, 0, 0, 0, 0, 0x10029},
    };
    t.insert(t.end(), std::begin(rows), std::end(rows));
}

// With Ctrl the keypad digits give 0x40030 plus the ASCII digit, whether the
// key reports its digit (Num Lock on) or its cursor function (Num Lock off).
void addKeypad(std::vector<Row>& t) {
    // Plain grey keys give 0x400000 plus their character; Ctrl+Shift codes are the Ctrl codes plus
    // 0x20000. KP_Home is the 7 key, so Ctrl gives 0x40037.
    const Row rows[] = {
        {XK_KP_Add, 0x40002B, 0, 0x10090, 0x1004E, 0x30090, 0},
        {XK_KP_Subtract, 0x40002D, 0, 0x1008E, 0x1004A, 0x3008E, 0},
        {XK_KP_Multiply, 0x40002A, 0, 0, 0, 0, 0},
        {XK_KP_Enter, 0x0D, 0, 0, 0, 0, 0},
        {XK_KP_Home, 0x10047, 0, 0x40037, 0, 0x60037, 0},
        {XK_KP_Up, 0x10048, 0, 0x40038, 0, 0x60038, 0},
        {XK_KP_Page_Up, 0x10049, 0, 0x40039, 0, 0x60039, 0},
        {XK_KP_Left, 0x1004B, 0, 0x40034, 0, 0x60034, 0},
        {XK_KP_Begin, 0, 0, 0x40035, 0, 0x60035, 0},
        {XK_KP_Right, 0x1004D, 0, 0x40036, 0, 0x60036, 0},
        {XK_KP_End, 0x1004F, 0, 0x40031, 0, 0x60031, 0},
        {XK_KP_Down, 0x10050, 0, 0x40032, 0, 0x60032, 0},
        {XK_KP_Page_Down, 0x10051, 0, 0x40033, 0, 0x60033, 0},
        {XK_KP_Insert, 0x10052, 0, 0x40030, 0, 0x60030, 0},
        {XK_KP_Delete, 0x10053, 0, 0x10093, 0, 0, 0},
        {XK_KP_0, 0, 0x30052, 0x40030, 0, 0x60030, 0},
    };
    t.insert(t.end(), std::begin(rows), std::end(rows));
    // XK_KP_1 to XK_KP_9 follow XK_KP_0 consecutively; their plain code is 0, so the digit is
    // typed through the input method.
    for (uint32_t d = 1; d <= 9; ++d)
        t.push_back({XK_KP_0 + d, 0, 0, 0x40030 + d, 0, 0x60030 + d, 0});
    t.push_back({XK_KP_Decimal, 0, 0x30053, 0, 0, 0, 0});
}

const std::vector<Row>& table() {
    // Row order matters: lookup and keyOf both take the first match.
    static const std::vector<Row> rows = [] {
        std::vector<Row> t;
        addFunctionKeys(t);
        addEditingKeys(t);
        addLetters(t);
        addDigits(t);
        addPunctuation(t);
        addKeypad(t);
        return t;
    }();
    return rows;
}

// The row's code for a modifier combination; 0 for combinations the table
// has no column for (Ctrl+Alt and the like).
uint32_t column(const Row& row, uint32_t state) {
    // Lock and higher bits are masked off, and the rest must match a column exactly: Ctrl+Alt
    // gives 0.
    switch (state & KeyTranslator::kTableMask) {
    case 0:
        return row.none;
    case KeyTranslator::kShift:
        return row.shift;
    case KeyTranslator::kCtrl:
        return row.ctrl;
    case KeyTranslator::kAlt:
        return row.alt;
    case KeyTranslator::kCtrl | KeyTranslator::kShift:
        return row.ctrlShift;
    case KeyTranslator::kAlt | KeyTranslator::kShift:
        return row.altShift;
    default:
        return 0;
    }
}

} // namespace

bool KeyTranslator::isModifierKey(uint32_t keyValue) {
    switch (keyValue) {
    case XK_Shift_L:
    case XK_Shift_R:
    case XK_Control_L:
    case XK_Control_R:
    case XK_Alt_L:
    case XK_Alt_R:
        return true;
    default:
        return false;
    }
}

uint32_t KeyTranslator::stateAfter(uint32_t keyValue, uint32_t state) {
    switch (keyValue) {
    case XK_Shift_L:
    case XK_Shift_R:
        // Toggling turns the state from before the event into the state after it: a Shift press
        // with state 0 gives 1, its release with state 1 gives 0.
        state ^= kShift;
        break;
    case XK_Control_L:
    case XK_Control_R:
        state ^= kCtrl;
        break;
    case XK_Alt_L:
    case XK_Alt_R:
        state ^= kAlt;
        break;
    default:
        break;
    }
    return state & kEventMask;
}

uint32_t KeyTranslator::lookup(uint32_t keyValue, uint32_t state) {
    if (isModifierKey(keyValue)) return kModifierChanged;
    // Shifted letters report upper-case keysyms; folding finds their row.
    if (keyValue >= 'A' && keyValue <= 'Z') keyValue += 'a' - 'A';
    for (const Row& row : table())
        if (row.key == keyValue) return column(row, state);
    return 0;
}

bool KeyTranslator::keyOf(uint32_t code, uint32_t& keyValue, uint32_t& state) {
    if (code == 0) return false;
    static constexpr uint32_t kStates[] = {0, kShift, kCtrl, kAlt, kCtrl | kShift, kAlt | kShift};
    // Rows go in table order and states in kStates order, so a shared code reverses to the
    // earliest: 0x0D to plain Return, not Shift+Return or KP_Enter; 0x1B to Escape, not Ctrl+[.
    for (const Row& row : table()) {
        for (uint32_t candidate : kStates) {
            if (column(row, candidate) == code) {
                keyValue = row.key;
                state = candidate;
                return true;
            }
        }
    }
    return false;
}

uint32_t KeyTranslator::translate(uint32_t keyValue, uint32_t state, uint32_t hardwareKey) {
    // The raw keysym is queued (such as '1', or '!' with Shift); finishCtrlDigit later replaces it
    // using the hardware key alone.
    if ((state & kCtrl) && isDigitRowKey(hardwareKey) && !isModifierKey(keyValue)) return keyValue;
    return lookup(keyValue, state);
}

uint32_t KeyTranslator::finishCtrlDigit(uint32_t code, uint32_t state, uint32_t hardwareKey) {
    if (!(state & kCtrl) || !isDigitRowKey(hardwareKey)) return code;
    // Hardware keys 10 to 18 give digits 1 to 9 and key 19 gives 0; Ctrl+Shift on key 11 gives
    // 0x40002 + 0x20000 = 0x60002.
    const uint32_t digit = hardwareKey == kLastDigitRowKey ? 0 : hardwareKey - 9;
    return 0x40000 + digit + ((state & kShift) ? 0x20000 : 0);
}
