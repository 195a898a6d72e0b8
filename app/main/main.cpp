// vn: the program with its GTK window.

#include "app/Application.h"
#include "console/CConsole.h"
#include "console/gtk/GtkConsole.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// For the start-up benchmark only: quit as soon as the first screen has been
// drawn, as if the user had pressed F10 and answered yes.
void queueQuitForBenchmark(CConsole& console) {
    const char* flag = std::getenv("VARNEL_BENCH_QUIT_AT_START");
    if (!flag || !*flag) return;
    for (uint32_t code : {kbF10, static_cast<uint32_t>('y')}) {
        CConsole::TEvent event;
        event.type = CConsole::TEvent::Key;
        event.code = static_cast<int32_t>(code);
        console.postEvent(event);
    }
}

// Said on stderr: without a window there is nowhere else to say it.
void reportWindowError(int error) {
    if (error != ENXIO) {
        std::fprintf(stderr, "vn: cannot start the window: %s\n", std::strerror(error));
        return;
    }
    if (const char* display = gtkDisplayName())
        std::fprintf(stderr, "vn: cannot open display \"%s\"\n", display);
    else
        std::fprintf(stderr, "vn: cannot open display: DISPLAY is not set\n");
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    return runProgram(argc, argv, [](CConsole& console, int& count, char**& arguments) {
        int error = attachGtkConsoleWindow(console, count, arguments);
        if (error != 0) {
            reportWindowError(error);
            return error;
        }
        queueQuitForBenchmark(console);
        return 0;
    });
}
