#pragma once

#include <cstdint>

// The console's view of an attached user-screen terminal: while one is
// attached, key presses and input-method text go to it instead of the event
// queue (CConsole::postKey).
//
// Thread: sendKey runs on the window thread, under CConsole's terminal lock,
// so it must not call back into the console; everything else about the
// terminal belongs to the application thread.
class ConsoleTerminal {
public:
    virtual ~ConsoleTerminal() = default;
    // Sends the bytes a terminal would send for one key code.
    virtual void sendKey(uint32_t code) = 0;
    // Sends the bytes for a key as the window system reports it (X keysym,
    // modifier state, the character it types or 0) when the key has a
    // sequence of its own; false for plain text, which the caller hands to
    // the input method.
    virtual bool sendKeyEvent(uint32_t keyValue, uint32_t state, uint32_t character) {
        (void)keyValue, (void)state, (void)character;
        return false;
    }
};
