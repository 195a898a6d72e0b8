/*
 * Defines a line-comment rule. It opens where its start text matches, comparing through the case
 * table when ignoreCase is set. It never matches an end, so it stays open until the line ends, as
 * closesAtLineEnd reports.
 */
#pragma once

#include "syntax/CSyntaxElement.h"

// A comment from its start text to the end of the line ("linecomment").
class CSyntaxLineComment : public CSyntaxElement {
public:
    CSyntaxLineComment(uint8_t colour, Westring start, bool ignoreCase)
        : CSyntaxElement(colour, L"linecomment"), m_start(std::move(start)),
          m_ignoreCase(ignoreCase) {}

    int startMatches(const wchar_t* line, int pos, int length) const override {
        return matchText(line, pos, length, m_start, m_ignoreCase);
    }
    bool closesAtLineEnd() const override { return true; }
    void addStartCharacters(StartCharacters& set) const override { set.add(m_start, m_ignoreCase); }

private:
    Westring m_start;
    bool m_ignoreCase;
};
