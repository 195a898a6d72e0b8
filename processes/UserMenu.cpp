/*
 * Ties the user menu steps together: locate the file, read it, let the user choose, and run the
 * choice.
 */
#include "processes/UserMenu.h"

#include "panels/TPanel.h"
#include "processes/MenuStore.h"
#include "processes/UserMenuReader.h"
#include "processes/UserMenuRunner.h"
#include "processes/UserMenuWindow.h"

bool UserMenu::open(TPanel& active, Scope scope, const Westring& userMenuPath) {
    const Westring path = UserMenuReader::locate(active.path, userMenuPath, scope == kGlobal);
    MenuStore menu;
    UserMenuReader::read(menu, path);
    // chosen points into the local menu, so it is run before the menu goes out of scope.
    const MenuEntry* chosen = UserMenuWindow::choose(menu);
    if (!chosen) return false;
    UserMenuRunner::run(*chosen, active);
    return true;
}
