#pragma once

#include "syntax/CSyntaxElement.h"

// A quoted string ("string"): opens at one character, closes at another;
// inside it the escape character and the character after it go together,
// so an escaped closing character does not close the string.
class CSyntaxLiteralString : public CSyntaxElement {
public:
    CSyntaxLiteralString(uint8_t colour, wchar_t open, wchar_t close, wchar_t escape)
        : CSyntaxElement(colour, L"string"), m_open(open), m_close(close), m_escape(escape) {}

    int startMatches(const wchar_t* line, int pos, int length) const override {
        return pos < length && line[pos] == m_open ? 1 : 0;
    }
    int endMatches(const wchar_t* line, int pos, int length) const override {
        return pos < length && line[pos] == m_close ? 1 : 0;
    }
    wchar_t escape() const override { return m_escape; }
    void addStartCharacters(StartCharacters& set) const override { set.add(m_open); }

private:
    wchar_t m_open;
    wchar_t m_close;
    wchar_t m_escape;
};
