/*
 * Keeps one bit per character below 256; wider characters are skipped when added and never match.
 */
#pragma once

#include "syntax/CSyntaxElement.h"

#include <bitset>

// Punctuation in one colour ("symbols"): a set of characters below 256.
class SyntaxSymbolList : public CSyntaxElement {
public:
    using CSyntaxElement::CSyntaxElement;

    void addSymbols(const Westring& text) {
        for (int i = 0; i < text.length(); ++i)
            if (static_cast<unsigned>(text[i]) < 256) m_symbols.set(static_cast<size_t>(text[i]));
    }
    bool contains(wchar_t c) const {
        return static_cast<unsigned>(c) < 256 && m_symbols.test(static_cast<size_t>(c));
    }

private:
    std::bitset<256> m_symbols;
};
