#include "console/TerminalReplies.h"

#include "console/Palette.h"

Estring TerminalReplies::deviceAttributes(char prefix) {
    if (prefix == 0) return "\033[?1;2c";
    // Terminal type 0 (VT100), firmware version, no options.
    if (prefix == '>') return "\033[>0;10;0c";
    return Estring();
}

Estring TerminalReplies::statusReport(int report, char prefix, int row, int column) {
    if (prefix == 0 && report == 5) return "\033[0n";
    if (prefix == 0 && report == 6) return Estring::format("\033[%d;%dR", row, column);
    if (prefix == '?' && report == 6) return Estring::format("\033[?%d;%dR", row, column);
    return Estring();
}

// No parity, 8 bits, 38400 baud both ways, clock multiplier 1, no flags; a
// request 1 is answered as a solicited report (3), a request 0 as 2.
Estring TerminalReplies::terminalParameters(int request) {
    if (request != 0 && request != 1) return Estring();
    return Estring::format("\033[%d;1;1;128;128;1;0x", request + 2);
}

Estring TerminalReplies::colour(int number, int index, const PaletteEntry& colour,
                                bool endedByBell) {
    Estring reply = Estring::format("\033]%d;", number);
    if (index >= 0) reply += Estring::format("%d;", index);
    reply += Estring::format("rgb:%04x/%04x/%04x", colour.red, colour.green, colour.blue);
    reply += endedByBell ? "\007" : "\033\\";
    return reply;
}
