#pragma once

#include <cstdint>

// The five pull-down menus: titles, widths and items. An item is a text
// (null for a separator line), the position of its hot-key letter, the mark
// shown before it (a space, or the check mark on the setting in force) and
// the command code it returns (0 for a separator).
struct MenuItem {
    const char* text;
    int hotKey;
    wchar_t mark;
    uint32_t code;

    bool separator() const { return text == nullptr; }
};

struct Menu {
    const char* title; // as drawn when selected, e.g. "  Left  "
    int titleColumn;
    char quickKey;
    int width;
    MenuItem* items;
    int count;
};

// Invariant: one instance per process holds the item tables; marks are
// written by whoever opens the menu.
class MenuModel {
public:
    enum { kLeft = 0, kFiles, kCommands, kOptions, kRight, kMenuCount };
    static constexpr wchar_t kCheckMark = 0x221A;

    static MenuModel& instance();
    static const char* barText() { return "    Left    Files    Commands    Options    Right  "; }

    Menu& menu(int index) { return m_menus[index]; }
    // The menu whose title covers column x of the top row.
    static int menuAtColumn(int x);

    void clearMarks();
    // Sets the mark of the item returning `code` in menu `index`.
    void mark(int index, uint32_t code, bool on);

private:
    MenuModel();
    Menu m_menus[kMenuCount];
};
