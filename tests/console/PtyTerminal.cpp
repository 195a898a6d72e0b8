/*
 * Runs a program on a real pseudo-terminal and feeds its output into the console's terminal. The
 * constructor opens the pty at the console's size, forks and execs the child, and attaches a
 * terminal to the master side. Tests then write keys with type, and with settle or settleUntil
 * they read and interpret output until it goes quiet, the child hangs up, or a deadline passes.
 * The destructor detaches the terminal, kills and reaps the child, and closes the master.
 */
#include "tests/console/PtyTerminal.h"

#include "console/CConsole.h"
#include "console/CTerminal.h"
#include "console/CUserScreen.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

// Uses the monotonic clock, so a change to the wall-clock time cannot stretch or cut short any
// deadline.
int64_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

PtyTerminal::PtyTerminal(CConsole& console, const std::vector<std::string>& argv)
    : m_console(console) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(console.rows());
    size.ws_col = static_cast<unsigned short>(console.columns());
    int slave = -1;
    // On failure m_pid stays -1, so started() is false and the destructor has no child to kill.
    if (openpty(&m_master, &slave, nullptr, nullptr, &size) != 0) return;
    // Keeps the master out of the exec'd child, so that only this process holds it.
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    m_pid = fork();
    if (m_pid == 0) {
        // A new session, with the slave as its controlling terminal, so that the child and its own
        // children see the pty as their terminal.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2) close(slave);
        setenv("TERM", "xterm", 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Exit code 127 when exec fails. _exit leaves the parent's copied state, such as the test
        // framework's buffers, alone.
        _exit(127);
    }
    // The parent must drop its slave copy. Once the child's last descriptor to the slave closes,
    // reads on the master stop returning data, and settle counts that as hang-up.
    close(slave);
    if (m_pid < 0) return;
    // Non-blocking, so a read after a poll, or a write that would fill the pty, returns at once
    // instead of stalling the test.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_terminal = &CUserScreen::attachTerminal(console, m_master, false);
}

PtyTerminal::~PtyTerminal() {
    // Detaching comes before the kill, while the master is still open.
    if (m_terminal) CUserScreen::detachTerminal(m_console);
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        // Reaps the child so that no zombie outlives the session. ended() sets m_pid to -1 once it
        // has reaped, so a child already reaped is skipped here.
        waitpid(m_pid, nullptr, 0);
    }
    if (m_master >= 0) close(m_master);
}

void PtyTerminal::type(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // Writes may be partial. EINTR and EAGAIN retry at once, and any other error drops the
        // rest of the bytes.
        const ssize_t written = write(m_master, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR && errno != EAGAIN) return;
        if (written > 0) done += static_cast<size_t>(written);
    }
}

bool PtyTerminal::settle(int quietMs, int limitMs) {
    const int64_t end = nowMs() + limitMs;
    // The quiet period counts from the call, so if no output comes at all the call returns after
    // quietMs.
    int64_t lastOutput = nowMs();
    char buffer[1024];
    while (nowMs() < end) {
        pollfd ready{m_master, POLLIN, 0};
        // Waits at most 20 ms each round, so the quiet and total deadlines are checked often.
        if (poll(&ready, 1, 20) > 0) {
            const ssize_t got = read(m_master, buffer, sizeof buffer);
            if (got > 0) {
                m_terminal->processOutput(buffer, static_cast<int>(got));
                lastOutput = nowMs();
                continue;
            }
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            // Here the read gave end of file or a lasting error, which is how the master reports
            // that every slave descriptor has closed.
            m_terminal->flush();
            return true; // hung up: the child has ended
        }
        if (nowMs() - lastOutput >= quietMs) {
            // Each return flushes first, so the screen shows everything interpreted so far.
            m_terminal->flush();
            return true;
        }
    }
    m_terminal->flush();
    return false;
}

bool PtyTerminal::settleUntil(const std::function<bool()>& shown, int limitMs) {
    const int64_t end = nowMs() + limitMs;
    do {
        // Each round takes whatever time remains, with at least 1 ms, so settle never gets a limit
        // of zero or less.
        settle(300, static_cast<int>(std::max<int64_t>(end - nowMs(), 1)));
        if (shown()) return true;
    } while (nowMs() < end && !ended());
    return shown();
}

bool PtyTerminal::ended() {
    if (m_pid <= 0) return true;
    int status = 0;
    // WNOHANG returns 0 while the child still runs, so this never blocks.
    if (waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
    m_pid = -1;
    return true;
}

} // namespace test
