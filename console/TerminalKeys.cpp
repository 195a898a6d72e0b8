#include "console/TerminalKeys.h"

#include "console/KeyCodes.h"
#include "console/KeyTranslator.h"
#include "console/Keysyms.h"
#include "foundation/Utf8.h"

using namespace Keysyms;

namespace {

constexpr char kEsc = '\033';

std::string utf8(uint32_t character) {
    char bytes[4];
    const int length = Utf8::encodeChar(static_cast<wchar_t>(character), bytes);
    return std::string(bytes, length);
}

// "CSI 1 ; m final", or without modifiers the plain form: ESC O final with
// ss3 (application cursor keys and F1-F4), else CSI final.
std::string letterKey(char final, int modifier, bool ss3) {
    if (modifier > 1) return "\033[1;" + std::to_string(modifier) + final;
    return std::string(ss3 ? "\033O" : "\033[") + final;
}

// "CSI n ~" or "CSI n ; m ~".
std::string tildeKey(int number, int modifier) {
    const std::string modifiers = modifier > 1 ? ";" + std::to_string(modifier) : "";
    return "\033[" + std::to_string(number) + modifiers + "~";
}

// The control byte Ctrl gives with a character, or -1: letters and
// @[\]^_ as on a VT100, and the digit row and space as xterm maps them.
int controlByte(uint32_t ch) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= '@' && ch <= '_')) return static_cast<int>(ch & 0x1F);
    switch (ch) {
    case ' ':
    case '2':
        return 0;
    case '3':
        return 0x1B;
    case '4':
        return 0x1C;
    case '5':
        return 0x1D;
    case '6':
    case '~':
        return 0x1E;
    case '7':
    case '/':
        return 0x1F;
    case '8':
    case '?':
        return 0x7F;
    default:
        return -1;
    }
}

// Keypad keys that are cursor and editing keys (Num Lock off) as the main
// keys they stand for.
uint32_t mainKeyOf(uint32_t keyValue) {
    switch (keyValue) {
    case XK_KP_Home:
        return XK_Home;
    case XK_KP_Left:
        return XK_Left;
    case XK_KP_Up:
        return XK_Up;
    case XK_KP_Right:
        return XK_Right;
    case XK_KP_Down:
        return XK_Down;
    case XK_KP_Page_Up:
        return XK_Page_Up;
    case XK_KP_Page_Down:
        return XK_Page_Down;
    case XK_KP_End:
        return XK_End;
    case XK_KP_Insert:
        return XK_Insert;
    case XK_KP_Delete:
        return XK_Delete;
    default:
        return keyValue;
    }
}

// The character of a keysym that types one, for keys reported without it.
uint32_t characterOfKey(uint32_t keyValue) {
    if ((keyValue >= 0x20 && keyValue < 0x7F) || (keyValue >= 0xA0 && keyValue <= 0xFF))
        return keyValue;
    if ((keyValue & 0xFF000000u) == XK_Unicode) return keyValue & 0x00FFFFFFu;
    return 0;
}

} // namespace

std::string TerminalKeys::forKey(uint32_t keyValue, uint32_t state, uint32_t character,
                                 const Modes& modes) {
    int modifier = 1;
    if (state & KeyTranslator::kShift) modifier += 1;
    if (state & KeyTranslator::kAlt) modifier += 2;
    if (state & KeyTranslator::kCtrl) modifier += 4;
    const std::string bytes = special(mainKeyOf(keyValue), modifier, modes);
    if (!bytes.empty()) return bytes;
    if (character == 0) character = characterOfKey(keyValue);
    if (character == 0) return std::string();
    return typed(character, state);
}

// Cursor, editing, function and the few control keys; empty for others.
std::string TerminalKeys::special(uint32_t key, int modifier, const Modes& modes) {
    const bool alt = ((modifier - 1) & 2) != 0;
    const std::string escape = alt ? std::string(1, kEsc) : std::string();
    const bool cursorSs3 = modes.applicationCursorKeys;
    switch (key) {
    case XK_Up:
        return letterKey('A', modifier, cursorSs3);
    case XK_Down:
        return letterKey('B', modifier, cursorSs3);
    case XK_Right:
        return letterKey('C', modifier, cursorSs3);
    case XK_Left:
        return letterKey('D', modifier, cursorSs3);
    case XK_Home:
        return letterKey('H', modifier, cursorSs3);
    case XK_End:
        return letterKey('F', modifier, cursorSs3);
    case XK_KP_Begin:
        return letterKey('E', modifier, cursorSs3);
    case XK_Insert:
        return tildeKey(2, modifier);
    case XK_Delete:
        return tildeKey(3, modifier);
    case XK_Page_Up:
        return tildeKey(5, modifier);
    case XK_Page_Down:
        return tildeKey(6, modifier);
    case XK_ISO_Left_Tab:
        return "\033[Z";
    case XK_Tab:
        return modifier == 2 ? std::string("\033[Z") : escape + "\t";
    case XK_Return:
        return escape + (modes.newLineMode ? "\r\n" : "\r");
    case XK_KP_Enter:
        if (modes.applicationKeypad) return "\033OM";
        return escape + (modes.newLineMode ? "\r\n" : "\r");
    case XK_BackSpace:
        // The pseudo-terminal's erase character is ^H; Ctrl gives DEL.
        return escape + ((modifier - 1) & 4 ? "\177" : "\b");
    case XK_Escape:
        return escape + "\033";
    default:
        break;
    }
    if (key >= XK_F1 && key <= XK_F4)
        return letterKey(static_cast<char>('P' + (key - XK_F1)), modifier, true);
    static constexpr int kFunctionNumbers[8] = {15, 17, 18, 19, 20, 21, 23, 24};
    if (key > XK_F4 && key <= XK_F12) return tildeKey(kFunctionNumbers[key - XK_F4 - 1], modifier);
    return keypadKey(key, modes.applicationKeypad);
}

// Keypad operators and Enter send ESC O and a letter in application keypad
// mode; the digits and the decimal point keep typing while Num Lock is on,
// as in xterm.
std::string TerminalKeys::keypadKey(uint32_t key, bool application) {
    if (key >= XK_KP_0 && key <= XK_KP_9) return utf8('0' + (key - XK_KP_0));
    if (key == XK_KP_Decimal) return ".";
    struct Operator {
        uint32_t key;
        char character;
        const char* application;
    };
    static constexpr Operator kOperators[] = {
        {XK_KP_Multiply, '*', "\033Oj"},
        {XK_KP_Add, '+', "\033Ok"},
        {XK_KP_Subtract, '-', "\033Om"},
        {XK_KP_Divide, '/', "\033Oo"},
    };
    for (const Operator& op : kOperators) {
        if (op.key == key)
            return application ? std::string(op.application) : std::string(1, op.character);
    }
    return std::string();
}

// A character with modifiers: plain and Shift alone belong to the input
// method; Ctrl makes it a control byte; Alt sends ESC before it.
std::string TerminalKeys::typed(uint32_t character, uint32_t state) {
    const bool ctrl = state & KeyTranslator::kCtrl;
    const bool alt = state & KeyTranslator::kAlt;
    if (!ctrl && !alt) return std::string();
    const std::string prefix = alt ? std::string(1, kEsc) : std::string();
    const int control = ctrl ? controlByte(character) : -1;
    if (control >= 0) return prefix + static_cast<char>(control);
    return prefix + utf8(character);
}

std::string TerminalKeys::forCode(uint32_t code, const Modes& modes) {
    if (code == 0) return std::string();
    if (code == kbEnter && modes.newLineMode) return "\r\n";
    if (isCharacterCode(code) || code < 0x20 || code == 0x7F) return utf8(code);
    uint32_t keyValue = 0, state = 0;
    if (!KeyTranslator::keyOf(code, keyValue, state)) return std::string();
    // Ctrl-letter codes stand for their control byte, whatever the table
    // names them after.
    return forKey(keyValue, state, 0, modes);
}
