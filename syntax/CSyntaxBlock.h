#pragma once

#include "syntax/CSyntaxElement.h"

// A region between a start and an end text: a block comment (named
// "blockcomment") or a named state. With closeAtLineEnd the region also ends
// with its line.
class CSyntaxBlock : public CSyntaxElement {
public:
    CSyntaxBlock(uint8_t colour, Westring name, Westring start, Westring end, bool ignoreCase,
                 bool closeAtLineEnd)
        : CSyntaxElement(colour, std::move(name)), m_start(std::move(start)), m_end(std::move(end)),
          m_ignoreCase(ignoreCase), m_closeAtLineEnd(closeAtLineEnd) {}

    int startMatches(const wchar_t* line, int pos, int length) const override {
        return matchText(line, pos, length, m_start, m_ignoreCase);
    }
    int endMatches(const wchar_t* line, int pos, int length) const override {
        return matchText(line, pos, length, m_end, m_ignoreCase);
    }
    bool closesAtLineEnd() const override { return m_closeAtLineEnd; }
    void addStartCharacters(StartCharacters& set) const override { set.add(m_start, m_ignoreCase); }

private:
    Westring m_start;
    Westring m_end;
    bool m_ignoreCase;
    bool m_closeAtLineEnd;
};
