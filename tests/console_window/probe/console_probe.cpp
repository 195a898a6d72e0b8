// The program the window tests drive: opens the real console window, draws
// known cells, then prints one line per event it reads until the window is
// closed (F10):
//   ready <window id> <cell width> <cell height>
//   key <code> <state>           codes and states in hex
//   pointer <kind> <column> <row>
//   paste <text>                 after F2, the X clipboard's text
//   break <flag>                 after F6, the break flag (armed at start)
// F3 moves the cursor onto the grey cell (2,2); F4 scrolls rows 0-4 up by
// two lines. Arguments are icon files for the window.
#include "console/CConsole.h"
#include "console/gtk/GtkConsole.h"
#include "console/gtk/GtkConsoleWindow.h"

#include <clocale>
#include <cstdio>
#include <vector>

namespace {

void drawKnownCells(CConsole& console) {
    console.resize(40, 12);
    console.fillArea(0, 0, 40, 1, 0x1B);
    console.writeText(1, 0, L"Panel", 0x1B);
    // Row 2: one blank cell per attribute, two cells apart.
    const uint8_t attributes[] = {0x4F, 0x70, 0x80, 0xE0, 0x07, 0x1E, 0xF0, 0x2A};
    for (int i = 0; i < 8; ++i)
        console.fillArea(i * 2, 2, 1, 1, attributes[i]);
    console.writeText(0, 4, L"Hello \u00e9 \u263a", 0x1E);
    // Characters the fonts draw wider than a cell (an ideograph, an emoji),
    // each followed by a blank, a letter and a blank.
    console.writeText(0, 8, L"\u4e2d X \U0001F600 Y ", 0x1E);
    // The user screen's marks: an underlined "ab", a blank, an ideograph
    // across two cells, a blank and a plain Z.
    const Cell marked[] = {{'a' | kCellUnderline, 0x1E},
                           {'b' | kCellUnderline, 0x1E},
                           {' ', 0x1E},
                           {0x4E2D, 0x1E},
                           {kCellContinuation, 0x1E},
                           {' ', 0x1E},
                           {'Z', 0x1E},
                           {0, 0}};
    console.writeCells(0, 10, marked);
    // The cursor on a black cell and, for the colour rule, nothing else there.
    console.setCursorSize(50);
    console.setCursor(2, 6);
}

void printEvent(CConsole& console, uint32_t code, const MouseEvent& mouse) {
    if (code == kbPointer) {
        std::printf("pointer %d %d %d\n", mouse.kind, mouse.column, mouse.row);
    } else {
        std::printf("key %X %X\n", code, mouse.state);
    }
    if (code == kbF2) {
        const Estring text = console.pasteFromClipboard().toUtf8();
        std::printf("paste %s\n", text.c_str());
    }
    if (code == kbF3) console.setCursor(2, 2);
    if (code == kbF4) console.scrollUp(0, 0, 40, 5, 2, 0x07);
    if (code == kbF6) std::printf("break %d\n", breakFlag.load());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    CConsole console;
    CConsole::setCurrent(&console);
    if (attachGtkConsoleWindow(console, argc, argv) != 0) {
        std::printf("error no display\n");
        return 2;
    }
    drawKnownCells(console);
    console.setTitle(L"Varnel probe \u00fc");
    console.copyToClipboard(L"probe clipboard \u00fc");
    std::vector<Estring> icons;
    for (int i = 1; i < argc; ++i)
        icons.push_back(Estring(argv[i]));
    console.setIcons(icons);
    breakFlag = BreakArmed;
    auto* window = static_cast<GtkConsoleWindow*>(console.window());
    std::printf("ready %lx %d %d\n", window->xid(), console.cellWidth(), console.cellHeight());
    std::fflush(stdout);
    for (;;) {
        MouseEvent mouse;
        const uint32_t code = console.getKey(&mouse, -1);
        if (code == 0) continue;
        printEvent(console, code, mouse);
        if (code == kbWindowClose) break;
    }
    CConsole::setCurrent(nullptr);
    return 0;
}
