/*
 * Binds the directory-slot keys, the stored-paths dialog, the two histories and the symlink
 * command. goTo is the common route: it expands the environment, resolves the path against the
 * panel, checks that it opens, then changes directory and resets the cursor. Slots are kept in
 * settings().StoredPaths.
 */
#include "app/DirectoryCommands.h"

#include "app/CommandHistoryWindow.h"
#include "shell/DirectoryHistoryWindow.h"
#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "app/PathNormaliser.h"
#include "app/StoredPathsDialog.h"
#include "app/SymlinkCommand.h"
#include "console/KeyCodes.h"
#include "console/Win.h"
#include "dialogs/MessageBox.h"
#include "foundation/FileNameCodec.h"
#include "panels/PanelNavigation.h"
#include "panels/PanelReader.h"
#include "panels/TPanel.h"
#include "shell/EnvironmentTable.h"
#include "shell/History.h"
#include "shell/Settings.h"

#include <cerrno>

// Four variants per digit share slotKey. The Shift variants store a slot, and the others go to it.
void DirectoryCommands::install(KeyTable& keys) {
    for (int digit = 0; digit <= 9; ++digit) {
        keys.add(kbCtrlDigit(digit), slotKey);
        keys.add(kbCtrlShiftDigit(digit), slotKey);
        keys.add(kbCtrlKeypadDigit(digit), slotKey);
        keys.add(kbCtrlShiftKeypadDigit(digit), slotKey);
    }
    keys.add(kbAltF5, storedPaths);
    keys.add(kbAltF8, commandHistory);
    keys.add(kbAltBackslash, directoryHistory);
    keys.add(kbAltShiftFn(8), directoryHistory);
    keys.add(kbCtrlShiftFn(5), symlinks);
}

Westring DirectoryCommands::expand(const Westring& path) {
    // Expansion works on bytes, so the name is encoded, expanded and decoded again.
    Estring bytes = fileNameToBytes(path);
    return fileNameToWide(sessionEnvironment().expand(bytes.c_str()).c_str());
}

int DirectoryCommands::goTo(MainLoop& loop, TPanel& panel, const Westring& path) {
    Westring target;
    // Expansion comes first, so "$HOME/x" is resolved as an absolute path, while a plain relative
    // path is resolved against the panel's current directory.
    int error = PathNormaliser::normalise(expand(path), panel.path, target);
    if (error == 0) error = PanelNavigation::openable(target, PanelReader::defaultFeedback());
    // An interrupted check returns quietly, without the "Invalid directory" box.
    if (error == EINTR) return error;
    if (error) {
        messageBox(L"Invalid directory", path.c_str());
        return error;
    }
    panel.kind = kPanelFiles;
    error = PanelNavigation::changeDirectory(panel, target);
    // The cursor goes home only when the change succeeded; the redraw happens either way.
    if (error == 0) PanelNavigation::home(panel);
    panel.redraw = true;
    loop.setRedraw(MainLoop::kRedrawAll);
    return error;
}

void DirectoryCommands::slotKey(MainLoop& loop, uint32_t code) {
    // The slot is the code's low four bits, so every variant installed for one digit must select
    // the same slot.
    int slot = static_cast<int>(code & 0x0F);
    if (code & kbShiftFlag) {
        // Storing always records the active panel, even in tree style.
        settings().StoredPaths[slot] = loop.activePanel().path;
        return;
    }
    const Westring& path = settings().StoredPaths[slot];
    if (path.empty()) return;
    TPanel& active = loop.activePanel();
    // In tree style the other panel is sent to the path instead of the tree itself.
    TPanel& panel = active.style == Settings::kStyleTree ? loop.otherPanel() : active;
    goTo(loop, panel, path);
}

void DirectoryCommands::storedPaths(MainLoop& loop, uint32_t) {
    Westring chosen = StoredPathsDialog::run(loop.activePanel().path);
    if (!chosen.empty()) goTo(loop, loop.activePanel(), chosen);
}

// A command chosen to run is placed in the command line and Enter is handed
// back to the loop, so whoever runs command lines runs it.
void DirectoryCommands::commandHistory(MainLoop& loop, uint32_t) {
    Westring command;
    uint32_t runKey = 0;
    int result = CommandHistoryWindow::run(History::current(), command, runKey);
    if (result == CommandHistoryWindow::kNothing) return;
    loop.commandLine().set(command);
    // The run key is queued only if some handler is bound to it; otherwise the command just waits
    // in the line.
    if (result == CommandHistoryWindow::kRun && loop.keys().find(runKey)) loop.setPending(runKey);
}

void DirectoryCommands::directoryHistory(MainLoop& loop, uint32_t) {
    Westring chosen = DirectoryHistoryWindow::run(History::current());
    if (chosen.empty()) return;
    TPanel& panel = loop.activePanel();
    // Unlike goTo, there is no check or message here, the cursor is not sent home, and only this
    // panel is redrawn.
    panel.kind = kPanelFiles;
    PanelNavigation::changeDirectory(panel, chosen);
    panel.redraw = true;
}

void DirectoryCommands::symlinks(MainLoop& loop, uint32_t) {
    SymlinkCommand::run(loop);
    loop.setRedraw(MainLoop::kRedrawAll);
}
