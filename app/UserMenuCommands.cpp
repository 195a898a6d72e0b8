#include "app/UserMenuCommands.h"

#include "app/KeyTable.h"
#include "app/MainLoop.h"
#include "app/RunCommands.h"
#include "console/KeyCodes.h"
#include "panels/TPanel.h"
#include "processes/CommandActions.h"
#include "processes/DesktopObjects.h"
#include "processes/GuiFileWindow.h"
#include "processes/UserMenu.h"
#include "shell/ProgramFiles.h"

void UserMenuCommands::install(KeyTable& keys) {
    keys.add(kbF2, userMenu);
    keys.add(kbShiftF2, userMenu);
    keys.add(kbAltF6, makeObjects);
    keys.add(kbCtrl('w'), guiFileWindow);
    keys.add(kbShiftF1, manual);
}

void UserMenuCommands::userMenu(MainLoop& loop, uint32_t code) {
    const UserMenu::Scope scope = code == kbShiftF2 ? UserMenu::kGlobal : UserMenu::kLocalFirst;
    const Westring userMenu = ProgramFiles::current().path(ProgramFiles::kUserMenu);
    if (UserMenu::open(RunCommands::commandPanel(loop), scope, userMenu))
        loop.setRedraw(MainLoop::kRedrawAll);
}

void UserMenuCommands::makeObjects(MainLoop& loop, uint32_t) {
    TPanel& panel = loop.activePanel();
    if (!panel.visible || panel.kind != kPanelFiles) return;
    if (DesktopObjects::make(panel)) loop.setRedraw(MainLoop::kRedrawAll);
}

void UserMenuCommands::guiFileWindow(MainLoop& loop, uint32_t) {
    GuiFileWindow::open(RunCommands::commandPanel(loop));
}

void UserMenuCommands::manual(MainLoop& loop, uint32_t) {
    const Westring manual = ProgramFiles::current().path(ProgramFiles::kManual);
    if (CommandActions::openManual(loop.activePanel(), manual)) loop.setRedraw(MainLoop::kRedrawAll);
}
