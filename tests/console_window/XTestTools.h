#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Helpers for tests that drive a real window on the X server named by
// DISPLAY: child processes with bounded waits, X tools, screenshots.
namespace xtest {

// Runs argv[0] (searched in PATH) and captures its standard output. A program
// still running after timeoutMs is killed. Returns the exit status, or -1 when
// it could not start, was killed or timed out.
int run(const std::vector<std::string>& argv, std::string* output = nullptr, int timeoutMs = 10000);

// Polls the condition every 20 ms until it holds or timeoutMs passes.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 8000);

// A program started with its standard output going to a file. Stopped (TERM,
// then KILL) and reaped when the object goes out of scope.
class Child {
public:
    Child() = default;
    ~Child() { stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool start(const std::vector<std::string>& argv, const std::string& outputPath);
    // Waits up to timeoutMs for the program to end; returns its exit status
    // or -1 when it is still running (or ended by a signal).
    int wait(int timeoutMs);
    void stop();
    bool running() const { return m_pid > 0; }

private:
    int m_pid = -1;
};

// Sends the WM_PROTOCOLS / WM_DELETE_WINDOW client message a window manager
// sends when the user closes a window. Returns false on any X failure.
bool sendDeleteWindow(unsigned long window);

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A screenshot of one window, read from a binary PPM that ImageMagick writes.
class Screenshot {
public:
    bool capture(unsigned long window, const std::string& path);
    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgb at(int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};

std::string describe(const Rgb& c);

} // namespace xtest
