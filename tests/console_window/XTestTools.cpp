/*
 * Process and X helpers for the window tests. run forks a child whose standard output feeds a
 * pipe, reads that pipe until a deadline, and then reaps the child with whatever time is left.
 * Child does the same fork and exec but sends output to a file, and its wait and stop poll the pid
 * it stores. sendDeleteWindow opens its own display connection for a single client message.
 * Screenshot runs ImageMagick's import and parses the binary PPM it writes. Every timeout is
 * measured by elapsedMs on the steady clock, and the waits poll with short sleeps instead of
 * blocking.
 */
#include "XTestTools.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace xtest {
namespace {

using Clock = std::chrono::steady_clock;

// The steady clock keeps timeouts unaffected by wall-clock changes; the result is truncated to
// whole milliseconds.
int elapsedMs(Clock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The pointers point into the strings of argv, so argv must outlive the returned vector. The
// trailing nullptr is the terminator execvp requires. The const_cast only fits execvp's char*
// signature.
std::vector<char*> argvOf(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (const std::string& a : argv)
        out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// Child side of a fork: stdout to `out`, stdin and stderr from/to /dev/null.
[[noreturn]] void execChild(const std::vector<std::string>& argv, int out) {
    // The one /dev/null descriptor serves as both stdin and stderr once it is duplicated onto 0
    // and 2.
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(out, 1);
    dup2(null, 2);
    std::vector<char*> args = argvOf(argv);
    // execvp searches PATH and returns only on failure. _exit(127) then ends the forked copy of
    // the test process without running its atexit handlers or flushing its stdio buffers.
    execvp(args[0], args.data());
    _exit(127);
}

// Waits for pid up to timeoutMs; kills it when the time passes.
int reap(int pid, int timeoutMs) {
    const auto start = Clock::now();
    int status = 0;
    for (;;) {
        // WNOHANG keeps the loop free to check the deadline between polls.
        const int r = waitpid(pid, &status, WNOHANG);
        // A child ended by a signal reports -1, the same as a timeout.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;
        if (elapsedMs(start) > timeoutMs) {
            kill(pid, SIGKILL);
            // The blocking waitpid after SIGKILL reaps the child, so no zombie is left.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

int run(const std::vector<std::string>& argv, std::string* output, int timeoutMs) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const int pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The child closes the read end and keeps only the write end, which becomes its stdout.
        close(fds[0]);
        execChild(argv, fds[1]);
    }
    // The parent must close its write end; otherwise read would never see end-of-file after the
    // child exits.
    close(fds[1]);
    const auto start = Clock::now();
    char buffer[4096];
    for (;;) {
        // The remaining time is recomputed on every pass, so all the reading together stays within
        // timeoutMs.
        const int left = timeoutMs - elapsedMs(start);
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, left) <= 0) break;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        // n == 0 is end-of-file: every holder of the write end has closed it.
        if (n <= 0) break;
        if (output) output->append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    // Reaping gets only the time left. For example, with a 10000 ms timeout and 9990 ms spent
    // reading, reap gets 10 ms. With nothing left it gets 0, which allows about one 10 ms sleep
    // before the kill.
    return reap(pid, std::max(0, timeoutMs - elapsedMs(start)));
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto start = Clock::now();
    for (;;) {
        // The condition is tested before the deadline, so it runs at least once even with
        // timeoutMs 0.
        if (condition()) return true;
        if (elapsedMs(start) > timeoutMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool Child::start(const std::vector<std::string>& argv, const std::string& outputPath) {
    // O_TRUNC makes the file hold only this run's output.
    const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0) return false;
    const int pid = fork();
    if (pid == 0) execChild(argv, out);
    close(out);
    m_pid = pid;
    return pid > 0;
}

int Child::wait(int timeoutMs) {
    if (m_pid <= 0) return -1;
    const auto start = Clock::now();
    int status = 0;
    // On timeout, m_pid is kept so that stop can still kill the program. A return of -1 therefore
    // means either a timeout or a signal death; running() tells them apart.
    while (elapsedMs(start) <= timeoutMs) {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

void Child::stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    // wait clears m_pid when the program exits within the 2000 ms grace period after TERM, which
    // skips the KILL.
    if (wait(2000) == -1 && m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
}

bool sendDeleteWindow(unsigned long window) {
    // The connection comes from DISPLAY and is independent of any connection the window under test
    // holds.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // Under WM_PROTOCOLS, l[0] carries the protocol atom and l[1] a timestamp.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask and no propagation, the X server delivers the event to the client
    // that created the window.
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    // XSync waits until the server has handled the request before the connection is closed.
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0;
}

bool Screenshot::capture(unsigned long window, const std::string& path) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", window);
    // -depth 8 makes import write a maxval of 255, which the header check below requires.
    if (run({"import", "-window", id, "-depth", "8", "ppm:" + path}, nullptr, 15000) != 0)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> m_width >> m_height >> maxValue;
    // Consumes the single whitespace byte between maxval and the binary pixel data.
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || m_width <= 0 || m_height <= 0) return false;
    // Three bytes per pixel; for example, 320 by 200 gives 192000 bytes.
    m_pixels.resize(static_cast<size_t>(m_width) * m_height * 3);
    in.read(reinterpret_cast<char*>(m_pixels.data()),
            static_cast<std::streamsize>(m_pixels.size()));
    // A truncated file reads fewer bytes than expected, so capture fails.
    return static_cast<size_t>(in.gcount()) == m_pixels.size();
}

Rgb Screenshot::at(int x, int y) const {
    // Out-of-range coordinates return the fixed colour (1,2,3) instead of reading outside the
    // buffer.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {1, 2, 3};
    // Row-major offset. For example, width 10, x 2, y 1 gives (10 + 2) * 3 = 36.
    const size_t i = (static_cast<size_t>(y) * m_width + x) * 3;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]};
}

std::string describe(const Rgb& c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", c.r, c.g, c.b);
    return text;
}

} // namespace xtest
