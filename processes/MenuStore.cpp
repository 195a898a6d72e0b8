/*
 * Keeps one menu level's entries in file order and matches a typed key against their key codes
 * regardless of letter case.
 */
#include "processes/MenuStore.h"

#include <algorithm>
#include <cwctype>

namespace {

uint32_t folded(uint32_t key) {
    // Only codes below 0x10000 are lowered with towlower; larger key codes pass unchanged.
    return key < 0x10000 ? static_cast<uint32_t>(towlower(static_cast<wint_t>(key))) : key;
}

} // namespace

MenuEntry& MenuStore::append(std::unique_ptr<MenuEntry> entry) {
    m_longestKey = std::max(m_longestKey, entry->keyText.length());
    m_entries.push_back(std::move(entry));
    return *m_entries.back();
}

int MenuStore::find(uint32_t key) const {
    if (key == 0) return -1;
    for (int i = 0; i < count(); ++i)
        if (m_entries[i]->keyCode != 0 && folded(m_entries[i]->keyCode) == folded(key)) return i;
    return -1;
}
