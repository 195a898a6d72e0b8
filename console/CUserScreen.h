#pragma once

#include <cstdint>

class CConsole;
class CTerminal;

// The user screen: where commands write their output. While a command runs
// on a pseudo-terminal a CTerminal is attached to the console and interprets
// the output; otherwise text is written in teletype fashion (printable
// characters, TAB, CR, BS and LF, scrolling the whole screen into the
// scroll-back buffer).
//
// These operate on the console given; the terminal is owned by the console
// (CConsole::setTerminal). Application thread.
class CUserScreen {
public:
    // Replaces any attached terminal with a new one for the pseudo-terminal
    // master fd (not owned). From now on keys go to the terminal.
    // saveScrolledLines is the "ConsoleScrollback" setting.
    static CTerminal& attachTerminal(CConsole& console, int fd, bool saveScrolledLines);
    // Deletes the terminal (its alternate screen, if any, is left); keys go
    // to the event queue again.
    static void detachTerminal(CConsole& console);
    // The attached terminal, or null.
    static CTerminal* terminal(CConsole& console);

    // One chunk of command output (zero-terminated bytes): to the terminal
    // when one is attached, else as teletype output of UTF-8 text.
    static void printText(CConsole& console, const char* text);

    // Ctrl-B: the scroll-back viewer on the program's buffer, in the
    // "Command Line" colour, when enabled (the "ConsoleScrollback" setting);
    // returns whether it was shown. The console must be the current one; the
    // caller takes the panels and the clock down first.
    static bool showScrollBack(CConsole& console, bool enabled);

private:
    static void teletype(CConsole& console, const char* text);
};
