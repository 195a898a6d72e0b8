#pragma once

#include <cstdint>

// Turns a key press reported by the window system into the program's 32-bit
// key code. Pure and free of any window-system header: key values are X keysym
// numbers and the modifier state uses the X bits (1 Shift, 2 Lock, 4 Ctrl,
// 8 Alt), so the whole table can be tested without an X server.
//
// Thread: any; the table is built once on first use (thread-safe static).
class KeyTranslator {
public:
    // Modifier bits of a key event's state.
    static constexpr uint32_t kShift = 1;
    static constexpr uint32_t kLock = 2;
    static constexpr uint32_t kCtrl = 4;
    static constexpr uint32_t kAlt = 8;
    // The bits the translation table distinguishes (Lock is ignored).
    static constexpr uint32_t kTableMask = kShift | kCtrl | kAlt;
    // The bits a queued key event carries.
    static constexpr uint32_t kEventMask = kShift | kLock | kCtrl | kAlt;

    // X keysyms the window side must recognise outside the table.
    static constexpr uint32_t kKeyBreak = 0xFF6B;

    // True for Shift_L/R, Control_L/R and Alt_L/R.
    static bool isModifierKey(uint32_t keyValue);

    // The window system reports the modifier state from before the event; a
    // modifier key toggles its own bit, which gives the state after it for
    // presses and releases alike. Other keys leave the state unchanged. The
    // result is masked to kEventMask.
    static uint32_t stateAfter(uint32_t keyValue, uint32_t state);

    // The translation table alone: A-Z folded to lower case, state masked with
    // kTableMask and compared exactly. 0 when the table has no entry (the key
    // then belongs to the input method).
    static uint32_t lookup(uint32_t keyValue, uint32_t state);

    // The reverse of lookup: the first key and modifier state of the table
    // that give `code`. False for codes the table does not give.
    static bool keyOf(uint32_t code, uint32_t& keyValue, uint32_t& state);

    // What the window side queues for a key press: with Ctrl held on the main
    // digit row (hardware key codes 10-19) the key value itself, which the key
    // reader turns into a Ctrl-digit code (finishCtrlDigit); otherwise the
    // table result. `state` is the state after the key (stateAfter).
    static uint32_t translate(uint32_t keyValue, uint32_t state, uint32_t hardwareKey);

    // The key reader's part of the Ctrl-digit rule: with Ctrl in the state and
    // a digit-row hardware key, 0x40000 plus the digit (key 0 gives 0), plus
    // 0x20000 with Shift. Any other event keeps its code.
    static uint32_t finishCtrlDigit(uint32_t code, uint32_t state, uint32_t hardwareKey);

    static bool isDigitRowKey(uint32_t hardwareKey) {
        return hardwareKey >= kFirstDigitRowKey && hardwareKey <= kLastDigitRowKey;
    }

private:
    static constexpr uint32_t kFirstDigitRowKey = 10;
    static constexpr uint32_t kLastDigitRowKey = 19;
};
