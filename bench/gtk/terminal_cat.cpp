// Throughput of the user screen: "cat" of a file shown through the
// pseudo-terminal and the terminal interpreter in the real GTK console
// window, exactly as a command typed on the command line runs. Prints the
// wall time of the run (the window's start-up excluded; the script times the
// whole process as well).
#include "console/CConsole.h"
#include "console/CScrollBackBuffer.h"
#include "console/gtk/GtkConsole.h"
#include "foundation/FileNameCodec.h"
#include "processes/CommandRunner.h"
#include "processes/ShellQuote.h"

#include <chrono>
#include <clocale>
#include <cstdio>

int main(int argc, char** argv) {
    setlocale(LC_ALL, "");
    CConsole console;
    CConsole::setCurrent(&console);
    if (attachGtkConsoleWindow(console, argc, argv) != 0) {
        std::fprintf(stderr, "terminal_cat: no X display\n");
        return 1;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-terminal_cat file [columns rows]\n");
        return 2;
    }
    if (argc >= 4) console.resize(std::atoi(argv[2]), std::atoi(argv[3]));
    const Westring file = FileNameCodec::toWide(argv[1]);
    const Estring command = "cat " + FileNameCodec::toBytes(ShellQuote::quote(file));
    const auto start = std::chrono::steady_clock::now();
    const int result = CommandRunner::runInTerminal(command);
    const auto end = std::chrono::steady_clock::now();
    std::printf("%.3f %d %d\n", std::chrono::duration<double>(end - start).count(), result,
                scrollBackBuffer().count());
    return result == 0 ? 0 : 1;
}
