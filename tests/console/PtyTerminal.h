#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class CConsole;
class CTerminal;

namespace test {

// A program run on a real pseudo-terminal with the user screen's terminal
// attached to a console, as the command runner does it, so tests see what
// real programs write and what they read back. The child gets the
// console's size and TERM=xterm; it is killed when the session ends.
class PtyTerminal {
public:
    PtyTerminal(CConsole& console, const std::vector<std::string>& argv);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    bool started() const { return m_pid > 0; }
    // The master side: the bytes the terminal's replies and keys go to.
    int master() const { return m_master; }
    CTerminal& terminal() { return *m_terminal; }

    // Bytes as if typed.
    void type(const std::string& bytes);
    // Interprets output until none has come for quietMs, or limitMs in all
    // have passed; false when the time ran out first.
    bool settle(int quietMs = 300, int limitMs = 10000);
    // Settles until `shown` holds (a slow machine may pause mid-screen), at
    // most limitMs in all; returns whether it holds.
    bool settleUntil(const std::function<bool()>& shown, int limitMs = 20000);
    // True once the child has ended (its output read to the end).
    bool ended();

private:
    CConsole& m_console;
    CTerminal* m_terminal = nullptr;
    int m_master = -1;
    pid_t m_pid = -1;
};

} // namespace test
