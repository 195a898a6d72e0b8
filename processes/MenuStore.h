#pragma once

#include "foundation/Westring.h"

#include <cstdint>
#include <memory>
#include <vector>

class MenuStore;

// One entry of a user menu: the key that selects it, its title, the command
// lines it runs and, instead of commands, a submenu.
struct MenuEntry {
    uint32_t keyCode = 0; // 0: no key selects it; letters are lower case
    Westring keyText;
    Westring title;
    std::vector<Westring> commands;
    std::unique_ptr<MenuStore> submenu;
};

// The entries of one menu level in file order, owning them, and the length
// of the longest key text (titles are aligned after it).
class MenuStore {
public:
    int count() const { return static_cast<int>(m_entries.size()); }
    bool empty() const { return m_entries.empty(); }
    MenuEntry& at(int index) { return *m_entries[index]; }
    const MenuEntry& at(int index) const { return *m_entries[index]; }
    MenuEntry& last() { return *m_entries.back(); }
    MenuEntry& append(std::unique_ptr<MenuEntry> entry);
    int longestKey() const { return m_longestKey; }
    // The entry that the typed key selects, or -1. Letters match in either
    // case.
    int find(uint32_t key) const;

private:
    std::vector<std::unique_ptr<MenuEntry>> m_entries;
    int m_longestKey = 0;
};
