#pragma once

#include <string>

#include <cstdint>

struct PaletteEntry;

// The answers to a program's queries, in xterm's forms. The terminal
// identifies itself as a VT100 with advanced video, as xterm does when it
// emulates one.
class TerminalReplies {
public:
    // Primary (prefix 0), secondary ('>') device attributes; empty for
    // others.
    static std::string deviceAttributes(char prefix);
    // Device status reports: 5 the status, 6 the cursor position (row and
    // column one-based); private ('?') 6 the extended position. Empty for
    // reports not given.
    static std::string statusReport(int report, char prefix, int row, int column);
    // The terminal parameters report for request 0 or 1.
    static std::string terminalParameters(int request);
    // The answer to an OSC colour query: "OSC number ; rgb:RRRR/GGGG/BBBB"
    // (index, when not negative, goes after the number, as for OSC 4),
    // ended by BEL or ST as the query was.
    static std::string colour(int number, int index, const PaletteEntry& colour, bool endedByBell);
};
