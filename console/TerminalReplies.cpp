#include "console/TerminalReplies.h"

#include "console/Palette.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// printf into a short reply.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    char text[64];
    va_list args;
    va_start(args, fmt);
    const int length = vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return std::string(
        text, static_cast<size_t>(std::clamp(length, 0, static_cast<int>(sizeof text) - 1)));
}

} // namespace

std::string TerminalReplies::deviceAttributes(char prefix) {
    if (prefix == 0) return "\033[?1;2c";
    // Terminal type 0 (VT100), firmware version, no options.
    if (prefix == '>') return "\033[>0;10;0c";
    return std::string();
}

std::string TerminalReplies::statusReport(int report, char prefix, int row, int column) {
    if (prefix == 0 && report == 5) return "\033[0n";
    if (prefix == 0 && report == 6) return format("\033[%d;%dR", row, column);
    if (prefix == '?' && report == 6) return format("\033[?%d;%dR", row, column);
    return std::string();
}

// No parity, 8 bits, 38400 baud both ways, clock multiplier 1, no flags; a
// request 1 is answered as a solicited report (3), a request 0 as 2.
std::string TerminalReplies::terminalParameters(int request) {
    if (request != 0 && request != 1) return std::string();
    return format("\033[%d;1;1;128;128;1;0x", request + 2);
}

std::string TerminalReplies::colour(int number, int index, const PaletteEntry& colour,
                                    bool endedByBell) {
    std::string reply = format("\033]%d;", number);
    if (index >= 0) reply += format("%d;", index);
    reply += format("rgb:%04x/%04x/%04x", colour.red, colour.green, colour.blue);
    reply += endedByBell ? "\007" : "\033\\";
    return reply;
}
