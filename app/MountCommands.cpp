/*
 * Registers the mount-point commands in the key table. Ctrl-R wraps whatever handler the key table
 * held for it when install runs, so install must come after the re-read command is registered.
 * Every entry point ends in choose, which runs the mount-point dialog for one side and shows that
 * panel if it was hidden.
 */
#include "app/MountCommands.h"

#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "console/KeyCodes.h"
#include "panels/CMountPointDlg.h"
#include "panels/TPanel.h"
#include "shell/Settings.h"

namespace {

// The handler Ctrl-R had before: the re-read (or the tree's rescan).
KeyTable::Handler s_previousCtrlR = nullptr;

} // namespace

void MountCommands::install(KeyTable& keys) {
    keys.add(kbAltF1, chooseForSide);
    keys.add(kbAltF2, chooseForSide);
    keys.add(kbCtrlM, chooseForActive);
    keys.add(kbCtrlShiftM, chooseForActive);
    // The earlier Ctrl-R handler is read before it is overwritten. If none is registered yet, this
    // stays null and Ctrl-R does nothing while CtrlRDriveChng is off.
    s_previousCtrlR = keys.find(kbCtrl('r'));
    keys.add(kbCtrl('r'), rereadOrChoose);
}

// When the dialog returns false, nothing changes. setPanelVisible also moves the active side onto
// this panel if the active one is hidden.
void MountCommands::choose(MainLoop& loop, int side, bool all) {
    TPanel& panel = loop.panel(side);
    if (!CMountPointDlg::choose(panel, all)) return;
    if (!panel.visible) loop.setPanelVisible(side, true);
    panel.redraw = true;
    loop.setRedraw(MainLoop::kRedrawAll);
}

// Any code other than Alt-F1 means the right panel.
void MountCommands::chooseForSide(MainLoop& loop, uint32_t code) {
    choose(loop, code == kbAltF1 ? 0 : 1, false);
}

void MountCommands::chooseForActive(MainLoop& loop, uint32_t code) {
    choose(loop, loop.activeSide(), code == kbCtrlShiftM);
}

// The setting is read on each press, so changing it takes effect without reinstalling.
void MountCommands::rereadOrChoose(MainLoop& loop, uint32_t code) {
    if (settings().CtrlRDriveChng) {
        choose(loop, loop.activeSide(), false);
        return;
    }
    if (s_previousCtrlR) s_previousCtrlR(loop, code);
}
