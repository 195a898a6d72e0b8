/*
 * Records start characters below 256 in a bitset and sets a flag for anything wider, folding case
 * through CaseTable when asked.
 */
#include "syntax/StartCharacters.h"

#include "foundation/CaseTable.h"

void StartCharacters::add(wchar_t c) {
    if (static_cast<unsigned>(c) < 256)
        m_set.set(static_cast<size_t>(c));
    else
        m_wide = true;
}

void StartCharacters::add(const Westring& text, bool ignoreCase) {
    if (text.empty()) return;
    const wchar_t first = text[0];
    add(first);
    if (!ignoreCase) return;
    // Characters beyond 255 may fold to a Latin-1 one too.
    m_wide = true;
    // Every Latin-1 character whose upper case equals the first character's upper case is marked.
    for (int c = 0; c < 256; ++c)
        if (CaseTable::upper(static_cast<wchar_t>(c)) == CaseTable::upper(first))
            m_set.set(static_cast<size_t>(c));
}
