#include "processes/CommandRunner.h"

#include "console/CConsole.h"
#include "console/CTerminal.h"
#include "console/CUserScreen.h"
#include "dialogs/MessageBox.h"
#include "foundation/FileNameCodec.h"
#include "processes/ChildEnvironment.h"
#include "processes/GuiProgramTest.h"
#include "processes/ProgramLocator.h"
#include "shell/Settings.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::function<void(const Westring&)> g_viewer;
std::function<void(const Westring&)> g_editor;

// How long output is collected before the screen is repainted while more
// keeps coming; the screen is always brought up to date when output pauses.
constexpr int kRefreshMs = 40;

Westring trimmed(const Westring& text) {
    int start = 0, end = text.length();
    while (start < end && (text[start] == L' ' || text[start] == L'\t'))
        ++start;
    while (end > start && (text[end - 1] == L' ' || text[end - 1] == L'\t'))
        --end;
    return text.substr(start, end - start);
}

// The child side after fork: only async-signal-safe calls from here on.
[[noreturn]] void execShell(const char* shell, char* const* argv, char* const* envp) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
        sigaction(signal, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(shell, argv, envp);
    _exit(errno & 0xFF);
}

struct ShellCommand {
    ChildEnvironment environment = ChildEnvironment::forChild();
    Estring shell = environment.shell();
    Estring line;
    const char* argv[4] = {};
    explicit ShellCommand(const Estring& commandLine) : line(commandLine) {
        argv[0] = shell.c_str();
        argv[1] = "-c";
        argv[2] = line.c_str();
    }
    char* const* args() { return const_cast<char* const*>(argv); }
};

class ChildSignalBlock {
public:
    ChildSignalBlock() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGCHLD);
        pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    }
    ~ChildSignalBlock() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

private:
    sigset_t m_previous;
};

void sleepMs(int ms) {
    timespec ts{0, ms * 1000000L};
    nanosleep(&ts, nullptr);
}

// Reads the child's output onto the user screen until it has ended and its
// output is drained. Returns its result.
int pumpOutput(pid_t pid, int master, CConsole& console, CTerminal& terminal) {
    bool ended = false, hungUp = false;
    int result = -1;
    char buffer[1024];
    int columns = console.columns(), rows = console.rows();
    for (;;) {
        if (columns != console.columns() || rows != console.rows()) {
            // The window was resized: the child learns the new size (SIGWINCH).
            columns = console.columns();
            rows = console.rows();
            winsize size{};
            size.ws_row = static_cast<unsigned short>(rows);
            size.ws_col = static_cast<unsigned short>(columns);
            ioctl(master, TIOCSWINSZ, &size);
        }
        if (!ended) {
            int status = 0;
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                ended = true;
                result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else if (done < 0 && errno != EINTR) {
                const int error = errno;
                terminal.flush();
                messageBox(Westring::fromUtf8(Estring::format("Error %d waiting for child", error)),
                           Westring());
                // The child is gone (taken by someone else): nothing left to wait for.
                if (error == ECHILD) ended = true;
            }
        }
        if (hungUp) {
            if (ended) break;
            sleepMs(10);
            continue;
        }
        pollfd ready{master, POLLIN, 0};
        int count = poll(&ready, 1, 0);
        if (count == 0) {
            terminal.flush(); // output paused: show everything before waiting
            if (ended) break;
            count = poll(&ready, 1, 100);
        }
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) continue;
        const ssize_t got = read(master, buffer, 1023);
        if (got > 0) {
            buffer[got] = 0;
            CUserScreen::printText(console, buffer);
        } else if (!(got < 0 && errno == EINTR)) {
            hungUp = true; // every slave descriptor is closed
        }
    }
    terminal.flush();
    return result;
}

} // namespace

CommandRunner::Parsed CommandRunner::parse(const Westring& commandLine) {
    Parsed parsed;
    Westring line = trimmed(commandLine);
    if (line.startsWith(L"#")) {
        parsed.forceTerminal = true;
        line = trimmed(line.substr(1));
    }
    if (line.endsWith(L"&") && !line.endsWith(L"&&")) {
        parsed.background = true;
        line = trimmed(line.left(line.length() - 1));
    }
    // The program word may be quoted as the shell quotes (a path with
    // blanks, as associations write it): it is read as the shell reads it.
    int end = 0;
    while (end < line.length() && line[end] != L' ' && line[end] != L'\t' && line[end] != L'|') {
        if (line[end] == L'\'') {
            const int close = line.find(L"'", end + 1);
            if (close < 0) break;
            parsed.program += line.substr(end + 1, close - end - 1);
            end = close + 1;
        } else if (line[end] == L'\\' && end + 1 < line.length()) {
            parsed.program += line[end + 1];
            end += 2;
        } else {
            parsed.program += line[end++];
        }
    }
    parsed.arguments = trimmed(line.substr(end));
    parsed.line = line;
    return parsed;
}

void CommandRunner::setInternalViewer(std::function<void(const Westring&)> viewer) {
    g_viewer = std::move(viewer);
}

void CommandRunner::setInternalEditor(std::function<void(const Westring&)> editor) {
    g_editor = std::move(editor);
}

bool CommandRunner::runInternal(const Parsed& parsed) {
    Westring word = parsed.program;
    word.toLower();
    const std::function<void(const Westring&)>* handler = word == L"$view"   ? &g_viewer
                                                          : word == L"$edit" ? &g_editor
                                                                             : nullptr;
    if (!handler || !*handler) return false;
    Westring argument = parsed.arguments;
    if (argument.length() >= 2 && argument[0] == L'"' && argument[argument.length() - 1] == L'"')
        argument = argument.substr(1, argument.length() - 2);
    (*handler)(argument);
    return true;
}

int CommandRunner::run(const Westring& commandLine) {
    const Parsed parsed = parse(commandLine);
    if (parsed.line.empty()) return 0;
    if (runInternal(parsed)) return 0;
    const Estring line = FileNameCodec::toBytes(parsed.line);
    if (parsed.forceTerminal) return runInTerminal(line);
    const Westring program = ProgramLocator::find(parsed.program);
    if (program.empty()) return runInTerminal(line);
    if (parsed.background || GuiProgramTest::isGuiProgram(program)) return runDetached(line);
    return runInTerminal(line);
}

int CommandRunner::runInTerminal(const Estring& commandLine) {
    CConsole& console = *CConsole::current();
    const int columns = console.columns(), rows = console.rows();
    console.setCursor(0, rows - 1);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return -1;
    fcntl(master, F_SETFD, FD_CLOEXEC);
    ShellCommand command(commandLine);
    char* const* envp = command.environment.envp();
    ChildSignalBlock block;
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (slave > 2) close(slave);
        execShell(command.shell.c_str(), command.args(), envp);
    }
    close(slave);
    if (pid < 0) {
        close(master);
        return -1;
    }
    CTerminal& terminal =
        CUserScreen::attachTerminal(console, master, settings().ConsoleScrollback);
    terminal.setRefreshInterval(kRefreshMs);
    const int result = pumpOutput(pid, master, console, terminal);
    // Withdrawn before closing, so that no key is written to a closed (or
    // reused) descriptor.
    CUserScreen::detachTerminal(console);
    close(master);
    return result;
}

int CommandRunner::runDetached(const Estring& commandLine) {
    ShellCommand command(commandLine);
    char* const* envp = command.environment.envp();
    ChildSignalBlock block;
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();
        if (fork() != 0) _exit(0);
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0) dup2(null, 0);
        execShell(command.shell.c_str(), command.args(), envp);
    }
    if (pid < 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
}
