#pragma once

#include "syntax/CColourClassTable.h"
#include "syntax/CSyntaxElement.h"
#include "syntax/CSyntaxStateChange.h"
#include "syntax/SyntaxNumber.h"
#include "syntax/SyntaxSymbolList.h"
#include "syntax/SyntaxWordList.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

// The colouring rules for one file: what the sections of the rules file that
// match its name contribute, each list in file order. In use only when at
// least one section matched.
class CSyntaxDefinition {
public:
    template <class T> using List = std::vector<std::unique_ptr<T>>;

    explicit CSyntaxDefinition(uint8_t defaultColour);
    CSyntaxDefinition(const CSyntaxDefinition&) = delete;
    CSyntaxDefinition& operator=(const CSyntaxDefinition&) = delete;

    uint8_t defaultColour() const { return m_defaultColour; }
    bool inUse() const { return m_matched; }
    void setMatched() { m_matched = true; }

    bool isWordCharacter(wchar_t c) const {
        return static_cast<unsigned>(c) < 256 && m_wordCharacters.test(static_cast<size_t>(c));
    }
    void addWordCharacters(const Westring& characters);
    wchar_t escape() const { return m_escape; }
    void setEscape(wchar_t c) { m_escape = c; }

    CColourClassTable& colourClasses() { return m_colourClasses; }
    // The attribute a colour field stands for: a class's colour words when
    // it names one, else the field itself as colour words, applied to
    // the default colour.
    uint8_t colourOf(const Estring& field) const;

    List<SyntaxWordList> words;
    List<SyntaxSymbolList> symbols;
    List<SyntaxNumber> numbers;
    List<CSyntaxElement> regions;
    List<CSyntaxStateChange> stateChanges;

    // Once the rules are read: points each state change at the state it
    // names and gathers the characters regions and state changes start with.
    void finish();
    const StartCharacters& regionStarts() const { return m_regionStarts; }
    const StartCharacters& changeStarts() const { return m_changeStarts; }

private:
    uint8_t m_defaultColour;
    std::bitset<256> m_wordCharacters;
    wchar_t m_escape = 0;
    CColourClassTable m_colourClasses;
    bool m_matched = false;
    StartCharacters m_regionStarts;
    StartCharacters m_changeStarts;
};
