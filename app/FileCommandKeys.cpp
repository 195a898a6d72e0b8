/*
 * One table maps the function keys to their FileCommands functions. install registers each code
 * with run, and run finds the code in the same table and calls its command with the active and the
 * other panel.
 */
#include "app/FileCommandKeys.h"

#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "console/KeyCodes.h"
#include "fileops/FileCommands.h"
#include "panels/TPanel.h"

namespace {

using Command = void (*)(TPanel& active, TPanel& other);

struct Binding {
    uint32_t code;
    Command command;
};

// The table serves both registration and lookup, so a new binding needs only a new row.
const Binding kBindings[] = {
    {kbF5, FileCommands::copy},
    {kbShiftF5, FileCommands::copyBeside},
    {kbF6, FileCommands::move},
    {kbShiftF6, FileCommands::rename},
    {kbF7, FileCommands::makeDirectory},
    {kbF8, FileCommands::remove},
    {kbShiftF8, FileCommands::removeNamed},
};

} // namespace

void FileCommandKeys::install(KeyTable& keys) {
    for (const Binding& b : kBindings)
        keys.add(b.code, run);
}

// The commands work on file lists only; anywhere else the key is ignored.
void FileCommandKeys::run(MainLoop& loop, uint32_t code) {
    TPanel& active = loop.activePanel();
    if (active.kind != kPanelFiles || !active.visible) return;
    for (const Binding& b : kBindings)
        if (b.code == code) b.command(active, loop.otherPanel());
    // Copies and moves may change both panels, so everything is redrawn.
    loop.setRedraw(MainLoop::kRedrawAll);
}
