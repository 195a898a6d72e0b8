#pragma once

#include <string>

#include <cstdint>

// The bytes an xterm-compatible terminal sends for a key. Pure: no console,
// no descriptor, so every key can be tested.
//
// Keys with Shift, Alt or Ctrl send xterm's modified forms: cursor and
// editing keys "CSI 1 ; m X" or "CSI n ; m ~", where m is 1 plus 1 for
// Shift, 2 for Alt and 4 for Ctrl; Shift-Tab "CSI Z"; Ctrl with a character
// its control byte; Alt puts ESC before what the key sends without it.
class TerminalKeys {
public:
    // The terminal modes that change what keys send.
    struct Modes {
        bool applicationCursorKeys = false; // cursor keys send ESC O
        bool applicationKeypad = false;     // keypad Enter and operators send ESC O
        bool newLineMode = false;           // Enter sends CR LF
    };

    // A key as the window system reports it: an X keysym, the modifier
    // state in KeyTranslator's bits and the character the key types (0 for
    // none). Empty for a key with no sequence of its own: plain typed text,
    // which arrives through the input method, and modifier keys.
    static std::string forKey(uint32_t keyValue, uint32_t state, uint32_t character,
                              const Modes& modes);
    // A key code of the program's key table (KeyCodes.h): characters as
    // UTF-8, other codes as the key and modifiers that give them. Empty for
    // codes no key sends.
    static std::string forCode(uint32_t code, const Modes& modes);

private:
    static std::string special(uint32_t keyValue, int modifier, const Modes& modes);
    static std::string keypadKey(uint32_t keyValue, bool application);
    static std::string typed(uint32_t character, uint32_t state);
};
