// The terminal interpreter: any output of a program, in pieces of any size,
// on a small headless screen, from any cursor place.
#include "console/CConsole.h"
#include "console/CScrollBackBuffer.h"
#include "console/CTerminal.h"
#include "console/ColourClasses.h"
#include "console/HeadlessWindow.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static CConsole* console = [] {
        auto* c = new CConsole();
        c->setWindow(std::make_unique<HeadlessWindow>(*c));
        c->resize(24, 8);
        CConsole::setCurrent(c);
        scrollBackBuffer().setMemoryBudget(1 << 20);
        return c;
    }();
    console->setCursor(data[0] % 24, data[0] / 24 % 8);
    CTerminal terminal(*console, -1, data[1] & 1);
    // Pieces of 1 to 256 bytes, so sequences are cut at every place; the
    // first 2 KiB are plenty for that and keep each run short.
    const size_t piece = 1 + data[1];
    if (size > 2048) size = 2048;
    for (size_t at = 2; at < size; at += piece) {
        const size_t length = size - at < piece ? size - at : piece;
        terminal.processOutput(reinterpret_cast<const char*>(data + at), static_cast<int>(length));
    }
    // Each input starts from an empty scroll-back (and leaves nothing that
    // the leak check would have to scan for).
    scrollBackBuffer().clear();
    return 0;
}
