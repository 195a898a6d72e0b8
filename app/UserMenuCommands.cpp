/*
 * Binds five keys to static handlers that open the user menu, make desktop objects, open the
 * graphical file window and open the manual. The handlers act on the command panel or the active
 * panel. Each asks the main loop for a full redraw only when the action it calls returns true,
 * except guiFileWindow, which never asks.
 */
#include "app/UserMenuCommands.h"

#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "app/RunCommands.h"
#include "console/KeyCodes.h"
#include "foundation/FileNameCodec.h"
#include "panels/TPanel.h"
#include "processes/CommandActions.h"
#include "processes/DesktopObjects.h"
#include "processes/GuiFileWindow.h"
#include "processes/UserMenu.h"
#include "shell/ProgramFiles.h"

#include <unistd.h>

void UserMenuCommands::install(KeyTable& keys) {
    keys.add(kbF2, userMenu);
    keys.add(kbShiftF2, userMenu);
    keys.add(kbAltF6, makeObjects);
    keys.add(kbCtrl('w'), guiFileWindow);
    keys.add(kbShiftF1, manual);
}

namespace {

bool exists(const Westring& path) {
    return access(FileNameCodec::toBytes(path).c_str(), F_OK) == 0;
}

// The user's own menu; until there is one, the sample that comes with the
// program, so that F2 shows something useful from the start.
Westring mainMenu() {
    const ProgramFiles& files = ProgramFiles::current();
    const Westring own = files.path(ProgramFiles::kUserMenu);
    const Westring sample = files.dataDirectory() + L"vn.mnu";
    // The sample is chosen only when the own menu is missing and the sample exists. With neither
    // present the own path is still returned, so the menu code sees the user's path.
    return exists(own) || !exists(sample) ? own : sample;
}

} // namespace

void UserMenuCommands::userMenu(MainLoop& loop, uint32_t code) {
    // Shift-F2 opens the global menu; F2, and any other code routed here, looks for a local menu
    // first.
    const UserMenu::Scope scope = code == kbShiftF2 ? UserMenu::kGlobal : UserMenu::kLocalFirst;
    if (UserMenu::open(RunCommands::commandPanel(loop), scope, mainMenu()))
        loop.setRedraw(MainLoop::kRedrawAll);
}

void UserMenuCommands::makeObjects(MainLoop& loop, uint32_t) {
    TPanel& panel = loop.activePanel();
    // Only a visible panel of the file kind qualifies; a hidden panel or any other kind leaves the
    // key without effect.
    if (!panel.visible || panel.kind != kPanelFiles) return;
    if (DesktopObjects::make(panel)) loop.setRedraw(MainLoop::kRedrawAll);
}

void UserMenuCommands::guiFileWindow(MainLoop& loop, uint32_t) {
    GuiFileWindow::open(RunCommands::commandPanel(loop));
}

void UserMenuCommands::manual(MainLoop& loop, uint32_t) {
    const Westring manual = ProgramFiles::current().path(ProgramFiles::kManual);
    if (CommandActions::openManual(loop.activePanel(), manual))
        loop.setRedraw(MainLoop::kRedrawAll);
}
