/*
 * Decides whether an executable needs X by running the dynamic loader twice, without a shell. The
 * first run uses --verify. Only when it exits with 0 does a second run with
 * LD_TRACE_LOADED_OBJECTS set print the library list into a pipe, which is scanned for "libX11".
 * Both children are reaped here while ChildSignalBlock is held.
 */
#include "processes/GuiProgramTest.h"

#include "foundation/Estring.h"
#include "foundation/FileNameCodec.h"
#include "processes/ChildSignalBlock.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Runs the loader with one option (or none) and the path; its standard output
// goes to outFd (or /dev/null). Returns the child's pid or -1.
pid_t startLoader(const char* loader, const char* option, const Estring& path, char* const* envp,
                  int outFd) {
    // The argument vector is built before fork, so the child only redirects, resets its signal
    // mask and execs.
    std::vector<const char*> argv = {loader};
    if (option) argv.push_back(option);
    argv.push_back(path.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(outFd >= 0 ? outFd : null, 1);
    dup2(null, 2);
    sigset_t none;
    sigemptyset(&none);
    // exec keeps the signal mask, and the caller may be blocking child signals, so the mask is
    // emptied first.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(loader, const_cast<char* const*>(argv.data()), envp);
    // If execve fails, _exit leaves without running the parent's atexit handlers or flushing its
    // stdio buffers.
    _exit(127);
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A child ended by a signal gives -1, the same as a failed wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool listingHasX11(int fd) {
    Estring line;
    char buffer[1024];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            // A line is tested at its newline or once 1024 bytes have collected; a final line
            // without a newline is tested after end of file.
            if (buffer[i] == '\n' || line.length() >= 1024) {
                if (line.find("libX11") >= 0) return true;
                line.clear();
            }
            if (buffer[i] != '\n') line += buffer[i];
        }
    }
    return line.find("libX11") >= 0;
}

} // namespace

const char* GuiProgramTest::loaderPath() {
    static const char* const candidates[] = {"/lib64/ld-linux-x86-64.so.2",
                                             "/lib/ld-linux-x86-64.so.2",
                                             "/lib/ld-linux-aarch64.so.1", "/lib/ld-linux.so.2"};
    for (const char* candidate : candidates) {
        if (access(candidate, X_OK) == 0) return candidate;
    }
    return nullptr;
}

bool GuiProgramTest::isGuiProgram(const Westring& path) {
    const char* loader = loaderPath();
    if (!loader) return false;
    // A path starting with "-" would be read as an option.
    const Estring bytes =
        (path.startsWith(L"-") ? Estring("./") : Estring()) + FileNameCodec::toBytes(path);
    // The children must be waited for here, not by anyone else.
    ChildSignalBlock block;
    bool gui = false;
    const pid_t verify = startLoader(loader, "--verify", bytes, environ, -1);
    if (verify > 0 && waitFor(verify) == 0) {
        std::vector<char*> envp;
        for (char** e = environ; e && *e; ++e) {
            // Any existing LD_TRACE_LOADED_OBJECTS entry is dropped, so exactly one, set to 1,
            // reaches the loader.
            if (std::strncmp(*e, "LD_TRACE_LOADED_OBJECTS=", 24) != 0) envp.push_back(*e);
        }
        static char trace[] = "LD_TRACE_LOADED_OBJECTS=1";
        envp.push_back(trace);
        envp.push_back(nullptr);
        int pipeFds[2];
        // O_CLOEXEC keeps both pipe ends out of the loader, while the dup2 copy on standard output
        // lacks that flag and stays open.
        if (pipe2(pipeFds, O_CLOEXEC) == 0) {
            const pid_t list = startLoader(loader, nullptr, bytes, envp.data(), pipeFds[1]);
            // The parent closes the write end at once, so reading hits end of file when the loader
            // exits.
            close(pipeFds[1]);
            if (list > 0) {
                gui = listingHasX11(pipeFds[0]);
                close(pipeFds[0]);
                waitFor(list);
            } else {
                close(pipeFds[0]);
            }
        }
    }
    return gui;
}
