#include "processes/CommandRunner.h"

#include "console/CConsole.h"
#include "console/CTerminal.h"
#include "console/CUserScreen.h"
#include "dialogs/MessageBox.h"
#include "foundation/FileNameCodec.h"
#include "processes/ChildEnvironment.h"
#include "processes/ChildSignalBlock.h"
#include "processes/GuiProgramTest.h"
#include "processes/InternalFileTools.h"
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
#include <termios.h>
#include <unistd.h>

namespace {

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

// "$SHELL -c line" with its environment, built before fork: the child of a
// threaded program may only make async-signal-safe calls.
class ShellCommand {
public:
    explicit ShellCommand(const Estring& commandLine)
        : m_environment(ChildEnvironment::forChild()), m_shell(m_environment.shell()),
          m_line(commandLine), m_envp(m_environment.envp()) {
        m_argv[0] = m_shell.c_str();
        m_argv[1] = "-c";
        m_argv[2] = m_line.c_str();
    }

    // Forks; the child runs prepare (async-signal-safe calls only) and then
    // the shell. The parent gets the pid or -1.
    template <typename Prepare> pid_t start(Prepare prepare) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        prepare();
        exec();
    }

private:
    [[noreturn]] void exec() {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD})
            sigaction(signal, &action, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Descriptors the program has open without close-on-exec (its own
        // files, another command's pseudo-terminal) are not the command's.
        if (close_range(3, ~0U, 0) != 0) {
            for (int fd = 3; fd < 1024; ++fd)
                close(fd);
        }
        execve(m_shell.c_str(), const_cast<char* const*>(m_argv), m_envp);
        _exit(errno & 0xFF);
    }

    ChildEnvironment m_environment;
    Estring m_shell;
    Estring m_line;
    char* const* m_envp;
    const char* m_argv[4] = {};
};

// The terminal sends Backspace as the byte 8 (^H); the line discipline's
// erase character is made the same, so that Backspace also erases in
// programs that read whole lines (read, cat, a plain prompt).
void eraseWithBackspace(int slave) {
    termios modes{};
    if (tcgetattr(slave, &modes) != 0) return;
    modes.c_cc[VERASE] = 8;
    tcsetattr(slave, TCSANOW, &modes);
}

void sleepMs(int ms) {
    timespec ts{0, ms * 1000000L};
    nanosleep(&ts, nullptr);
}

// Reads the child's output onto the user screen until it has ended and its
// output is drained. Returns its result.
// Returns its result; waitError gets the first error of waiting for it.
int pumpOutput(pid_t pid, int master, CConsole& console, CTerminal& terminal, int& waitError) {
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
                if (waitError == 0) waitError = errno;
                // The child is gone (taken by someone else): nothing left to wait for.
                if (errno == ECHILD) ended = true;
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
        } else if (!(got < 0 && (errno == EINTR || errno == EAGAIN))) {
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

namespace {

bool isNameCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'_';
}

// "$view" or "$edit" in any case at the start of the line, unless more of a
// longer variable name follows ("$viewer" is the shell's). "$view;rm x" is
// ours too: a shell would expand "$view" to nothing and run the rest.
bool startsWithTool(const Westring& line, const wchar_t* tool) {
    const int length = 5;
    if (line.length() < length) return false;
    Westring word = line.left(length);
    word.toLower();
    return word == tool && (line.length() == length || !isNameCharacter(line[length]));
}

} // namespace

// Returns true when the line names the viewer or the editor; such a line
// never reaches a shell, whether the tool exists yet or not.
bool CommandRunner::runInternal(const Parsed& parsed, int& result) {
    const bool view = startsWithTool(parsed.line, L"$view");
    if (!view && !startsWithTool(parsed.line, L"$edit")) return false;
    Westring argument = trimmed(parsed.line.substr(5));
    if (argument.length() >= 2 && argument[0] == L'"' && argument[argument.length() - 1] == L'"')
        argument = argument.substr(1, argument.length() - 2);
    const InternalFileTools::Opener open = view ? InternalFileTools::view : InternalFileTools::edit;
    if (!open) {
        messageBox(view ? L"The internal viewer is not available in this version"
                        : L"The internal editor is not available in this version");
        result = 0;
        return true;
    }
    result = open(argument);
    return true;
}

int CommandRunner::run(const Westring& commandLine) {
    const Parsed parsed = parse(commandLine);
    if (parsed.line.empty()) return 0;
    int internal = 0;
    if (runInternal(parsed, internal)) return internal;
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
    // Keys are written on the window thread: when the command reads no
    // input and the buffer is full, a key is dropped rather than the window
    // (and detaching the terminal, which waits for it) blocked.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    eraseWithBackspace(slave);
    ShellCommand command(commandLine);
    ChildSignalBlock block;
    const pid_t pid = command.start([slave] {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
    });
    close(slave);
    if (pid < 0) {
        close(master);
        return -1;
    }
    CTerminal& terminal =
        CUserScreen::attachTerminal(console, master, settings().ConsoleScrollback);
    terminal.setRefreshInterval(kRefreshMs);
    int waitError = 0;
    const int result = pumpOutput(pid, master, console, terminal, waitError);
    // Withdrawn before closing, so that no key is written to a closed (or
    // reused) descriptor.
    CUserScreen::detachTerminal(console);
    close(master);
    // Shown only now: while the terminal is attached every key goes to the
    // child, and the message could not be answered.
    if (waitError != 0)
        messageBox(Westring::fromUtf8(Estring::format("Error %d waiting for child", waitError)),
                   Westring());
    return result;
}

int CommandRunner::runDetached(const Estring& commandLine) {
    ShellCommand command(commandLine);
    ChildSignalBlock block;
    const pid_t pid = command.start([] {
        // The middle child ends at once: the command becomes init's child,
        // reaped there, in a session of its own.
        setsid();
        if (_Fork() != 0) _exit(0); // _Fork: fork is not async-signal-safe
        const int null = open("/dev/null", O_RDONLY);
        if (null > 0) dup2(null, 0);
    });
    if (pid < 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return 0;
}
