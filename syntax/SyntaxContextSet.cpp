/*
 * Parses a rule's context list into a set of names plus a top-level flag, splitting at commas
 * outside quotes. contains then searches the sorted name collection.
 */
#include "syntax/SyntaxContextSet.h"

void SyntaxContextSet::parse(const Westring& list) {
    // Once a list is given the top level is off unless an empty item turns it back on, as in
    // "a,,b", "a," or an empty list.
    m_topLevel = false;
    Westring item;
    bool inQuotes = false, quoted = false;
    for (int i = 0; i < list.length(); ++i) {
        const wchar_t c = list[i];
        if (c == L'\\' && i + 1 < list.length()) {
            item += list[++i];
            quoted = true;
        } else if (c == L'"') {
            // The quote characters themselves are dropped; quoted marks the item so that its
            // spaces are kept.
            inQuotes = !inQuotes;
            quoted = true;
        } else if (c == L',' && !inQuotes) {
            addItem(item, quoted);
            item.clear();
            quoted = false;
        } else {
            item += c;
        }
    }
    addItem(item, quoted);
}

void SyntaxContextSet::addItem(const Westring& item, bool quoted) {
    // Spaces around an unquoted name are layout, not part of the name.
    Westring name = quoted ? item : item.trimmed();
    if (name.empty()) {
        m_topLevel = true;
        return;
    }
    // A name listed twice is stored once.
    if (!contains(name)) m_names.insert(new Westring(name));
}

bool SyntaxContextSet::contains(const Westring& stateName) const {
    int64_t index;
    return m_names.search(stateName, index);
}
