/*
 * Lays out and runs the user menu window. contentWidth sizes the rows to the widest key plus
 * title, and rowText builds each row. chooseAt runs a Dialog list box and calls itself for a
 * submenu, placed to the right of its parent. choose centres the first window and hands it to
 * chooseAt. ask shows a one-field dialog for an !i answer.
 */
#include "processes/UserMenuWindow.h"

#include "console/CConsole.h"
#include "console/ColourClasses.h"
#include "dialogs/Dialog.h"
#include "dialogs/FieldHistory.h"
#include "foundation/TObjectStore.h"
#include "processes/MenuStore.h"

#include <algorithm>

namespace {

constexpr int kAnswerLength = 512;

bool hasSubmenus(const MenuStore& menu) {
    for (int i = 0; i < menu.count(); ++i)
        if (menu.at(i).submenu) return true;
    return false;
}

} // namespace

int UserMenuWindow::contentWidth(const MenuStore& menu, int columns) {
    int width = 0;
    for (int i = 0; i < menu.count(); ++i)
        width = std::max(width, menu.longestKey() + 1 + menu.at(i).title.length());
    // One more cell, for the ">" of submenu rows.
    if (hasSubmenus(menu)) ++width;
    // At most columns-4, so the frame fits on screen, and never below 1 on a very narrow console.
    return std::max(1, std::min(width, columns - 4));
}

Westring UserMenuWindow::rowText(const MenuStore& menu, int index, int width) {
    const MenuEntry& entry = menu.at(index);
    Westring text = entry.keyText;
    while (text.length() < menu.longestKey() + 1)
        text += L' ';
    text += entry.title;
    // Truncation happens before the marker goes in, so a cut-off submenu row loses its last
    // visible character to ">".
    if (text.length() > width) text = text.left(width);
    if (entry.submenu) {
        while (text.length() < width)
            text += L' ';
        text[width - 1] = L'>';
    }
    return text;
}

const MenuEntry* UserMenuWindow::choose(const MenuStore& menu, const Westring& title) {
    CConsole& console = *CConsole::current();
    const int width = contentWidth(menu, console.columns()) + 2;
    // At most rows-8 entries are shown, plus 2 for the frame: 30 entries on 25 rows give 17+2 =
    // 19.
    const int height = std::min(menu.count(), console.rows() - 8) + 2;
    const int left = std::max(0, (console.columns() - width) / 2);
    const int top = std::max(0, (console.rows() - height) / 2 - 3);
    return chooseAt(menu, title, left, top);
}

const MenuEntry* UserMenuWindow::chooseAt(const MenuStore& menu, const Westring& title, int left,
                                          int top) {
    if (menu.empty()) return nullptr;
    CConsole& console = *CConsole::current();
    const int inner = contentWidth(menu, console.columns());
    const int rows = std::max(1, std::min(menu.count(), console.rows() - 8));
    // Clamped so that a submenu placed to the right of its parent stays on screen, sliding left
    // over the parent when there is no room.
    left = std::max(0, std::min(left, console.columns() - inner - 2));
    top = std::max(0, std::min(top, console.rows() - rows - 2));
    TObjectStore<Westring> lines;
    for (int i = 0; i < menu.count(); ++i)
        lines.append(new Westring(rowText(menu, i, inner)));
    int selected = 0;
    Dialog box(left, top, left + inner + 1, top + rows + 1, colours[ccMenu]);
    box.writeCentred(-1, L" " + (title.empty() ? Westring(L"User  Menu") : title) + L" ");
    const int list = box.addListBoxWestring(0, 0, 1, inner, rows, &lines, &selected, -1);
    for (;;) {
        const int key = box.run();
        if (key == 27) return nullptr;
        // Enter takes the highlighted row; any other key is looked up as an entry key, and a key
        // that matches no entry is ignored.
        const int chosen = key == 13 ? selected : menu.find(static_cast<uint32_t>(key));
        if (chosen < 0) continue;
        // The bar goes to the entry a key chose, where Esc from its submenu
        // comes back to.
        selected = chosen;
        box.draw(list);
        const MenuEntry& entry = menu.at(chosen);
        if (!entry.submenu) return &entry;
        // The submenu's top lines up with the chosen row, 1 for the frame; Esc there returns null
        // and this menu runs again.
        if (const MenuEntry* inSubmenu =
                chooseAt(*entry.submenu, entry.title, left + inner + 2, top + 1 + chosen))
            return inSubmenu;
    }
}

bool UserMenuWindow::ask(const Westring& prompt, Westring& answer) {
    CConsole& console = *CConsole::current();
    Westring text = prompt;
    if (text.length() > console.columns() - 8) text = text.left(std::max(1, console.columns() - 8));
    // The field is at least 20 cells wide, even for a short prompt.
    const int field = std::max(20, text.length());
    Dialog box(-1, -2, field + 4, 5, colours[ccMessages]);
    box.writeText(1, 0, text);
    answer.clear();
    box.addStringField(1, 1, 1, &answer, field, kAnswerLength, FieldHistory::kNone);
    return box.run() == 13;
}
