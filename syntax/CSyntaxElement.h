#pragma once

#include "foundation/Westring.h"
#include "syntax/StartCharacters.h"
#include "syntax/SyntaxContextSet.h"

#include <cstdint>
#include <utility>

// One rule of a syntax definition: a colour and the states it is active in.
// Regions (line comments, strings, block comments, states) also have a start
// and an end and are pushed on the context stack while open; their name is
// the state name other rules' context lists refer to.
class CSyntaxElement {
public:
    CSyntaxElement(uint8_t colour, Westring name = Westring())
        : m_colour(colour), m_name(std::move(name)) {}
    virtual ~CSyntaxElement() = default;
    CSyntaxElement(const CSyntaxElement&) = delete;
    CSyntaxElement& operator=(const CSyntaxElement&) = delete;

    // The number of characters (at least one) of the region start or end
    // found at line[pos], or 0 when there is none. line holds `length`
    // characters.
    virtual int startMatches(const wchar_t* line, int pos, int length) const;
    virtual int endMatches(const wchar_t* line, int pos, int length) const;
    // Whether the rule applies with `region` open innermost (null: at the
    // top level).
    virtual bool isActive(const CSyntaxElement* region) const;

    // Whether an open region ends with its line.
    virtual bool closesAtLineEnd() const { return false; }
    // The escape character inside the region (0: none).
    virtual wchar_t escape() const { return 0; }
    // Adds the characters the start can begin with.
    virtual void addStartCharacters(StartCharacters&) const {}

    uint8_t colour() const { return m_colour; }
    const Westring& name() const { return m_name; }
    SyntaxContextSet& contexts() { return m_contexts; }
    const SyntaxContextSet& contexts() const { return m_contexts; }

    // The length of `text` when line[pos..] starts with it (0 for an empty
    // text or none), comparing through the case table when ignoreCase.
    static int matchText(const wchar_t* line, int pos, int length, const Westring& text,
                         bool ignoreCase);

private:
    uint8_t m_colour;
    Westring m_name;
    SyntaxContextSet m_contexts;
};
