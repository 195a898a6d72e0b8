// Times a full repaint of a 132 x 50 console in the real GTK window: every
// row holds several attribute runs (names, tagged names, a highlighted bar,
// box-drawing separators), as a two-panel screen does. Each sample is one
// paint of the whole grid into the off-screen pixmap plus an XSync, so the
// X server's drawing is included. Prints the median and the spread.
#include "console/CConsole.h"
#include "console/gtk/GtkConsole.h"

#include <gdk/gdk.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kColumns = 132;
constexpr int kRows = 50;
constexpr int kWarmUp = 20;
constexpr int kSamples = 300;

// One panel half: a frame bar, a name column and a size column with runs in
// the panel, directory, tagged and highlight colours.
void fillPanelRow(CConsole& console, int x, int y) {
    const uint8_t nameColour = y % 7 == 0 ? 0x1E : (y % 3 == 0 ? 0x1A : 0x1B);
    console.writeText(x, y, L"\u2551", 0x1B);
    wchar_t name[48];
    std::swprintf(name, 48, L"file_%03d_\u00e9t\u00e9.txt             ", y);
    console.writeText(x + 1, y, name, y == 20 ? 0x30 : nameColour);
    console.writeText(x + 28, y, L"\u2502", 0x1B);
    std::swprintf(name, 48, L"%10d  12.03.26 14:%02d", y * 4096, y);
    console.writeText(x + 29, y, name, y == 20 ? 0x30 : 0x1B);
    console.writeText(x + 65, y, L"\u2551", 0x1B);
}

void fillScreen(CConsole& console) {
    console.resize(kColumns, kRows);
    for (int y = 0; y < kRows; ++y) {
        console.fillArea(0, y, kColumns, 1, 0x1B);
        fillPanelRow(console, 0, y);
        fillPanelRow(console, 66, y);
    }
}

struct Sample {
    double wallMs;
    double cpuMs; // this thread only: layout and drawing calls, not the X server
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

Sample paintOnce(ConsoleWindow& window) {
    const double cpuStart = threadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    window.paint(0, 0, kColumns, kRows);
    gdk_threads_enter();
    gdk_flush(); // waits until the X server has drawn it
    gdk_threads_leave();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return {took.count(), threadCpuMs() - cpuStart};
}

double quantile(const std::vector<double>& sorted, double q) {
    return sorted[static_cast<size_t>(q * (sorted.size() - 1) + 0.5)];
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    CConsole console;
    CConsole::setCurrent(&console);
    if (attachGtkConsoleWindow(console, argc, argv) != 0) {
        std::fprintf(stderr, "bench-console_repaint: cannot open the X display\n");
        return 2;
    }
    fillScreen(console);
    ConsoleWindow& window = *console.window();
    for (int i = 0; i < kWarmUp; ++i)
        paintOnce(window);
    std::vector<double> ms, cpu;
    for (int i = 0; i < kSamples; ++i) {
        const Sample sample = paintOnce(window);
        ms.push_back(sample.wallMs);
        cpu.push_back(sample.cpuMs);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("full repaint %dx%d, %d samples: median %.2f ms  (min %.2f, q1 %.2f, q3 %.2f, "
                "max %.2f)  target < 5.5 ms\n",
                kColumns, kRows, kSamples, quantile(ms, 0.5), ms.front(), quantile(ms, 0.25),
                quantile(ms, 0.75), ms.back());
    std::printf("  of which this process's CPU: median %.2f ms (q1 %.2f, q3 %.2f)\n",
                quantile(cpu, 0.5), quantile(cpu, 0.25), quantile(cpu, 0.75));
    CConsole::setCurrent(nullptr);
    return quantile(ms, 0.5) < 5.5 ? 0 : 1;
}
