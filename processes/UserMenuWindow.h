#pragma once

#include "foundation/Westring.h"

class MenuStore;
struct MenuEntry;

// Shows a user menu as a framed list: each row the key text, padded to the
// longest key, and the title, with ">" at the right end of an entry that
// opens a submenu. Up, Down, PgUp, PgDn, Home and End move; Enter or the
// entry's key chooses; Enter on a submenu entry opens it to the right, and
// Esc there returns to this menu. Application thread.
class UserMenuWindow {
public:
    // The chosen entry (never a submenu entry), or null on Esc or for an
    // empty menu. `title` empty: " User  Menu ".
    static const MenuEntry* choose(const MenuStore& menu, const Westring& title = Westring());

    // The row text of entry `index`, `width` cells wide.
    static Westring rowText(const MenuStore& menu, int index, int width);

    // Asks for the text of an "!i" macro; false on Esc.
    static bool ask(const Westring& prompt, Westring& answer);

private:
    static const MenuEntry* chooseAt(const MenuStore& menu, const Westring& title, int left,
                                     int top);
    static int contentWidth(const MenuStore& menu, int columns);
};
